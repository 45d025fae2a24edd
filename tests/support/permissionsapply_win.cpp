#include "permissionsapply.h"

// Under Wine the files are the host's, and the host's user is the one the permission bits are
// checked against, from outside the Windows program's reach.
PermissionsApply::PermissionsApply() : m_whyNot(QStringLiteral("permissions are the host's under Wine")) {}

PermissionsApply::~PermissionsApply() = default;
