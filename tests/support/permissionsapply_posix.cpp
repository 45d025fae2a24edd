#include "permissionsapply.h"

#include <cerrno>
#include <cstring>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// Root passes the permission bits by these two capabilities, taken out of the effective set (they
// stay permitted, so they can be taken back).
constexpr unsigned kOverrides = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);

bool setEffective(bool withOverrides, QString &whyNot)
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3]{};
    if (::syscall(SYS_capget, &header, data) != 0) {
        whyNot = QStringLiteral("capget: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    data[0].effective = withOverrides ? data[0].effective | (data[0].permitted & kOverrides)
                                      : data[0].effective & ~kOverrides;
    if (::syscall(SYS_capset, &header, data) != 0) {
        whyNot = QStringLiteral("capset: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    return true;
}

} // namespace

PermissionsApply::PermissionsApply()
{
    m_dropped = setEffective(false, m_whyNot);
}

PermissionsApply::~PermissionsApply()
{
    QString ignored;
    if (m_dropped)
        setEffective(true, ignored);
}
