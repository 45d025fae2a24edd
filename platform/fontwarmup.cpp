#include "platform/fontwarmup.h"

#include "platform/fontconfiguration.h"

#include <QFontDatabase>
#include <QStringList>

#include <utility>

FontWarmUp::FontWarmUp()
    : m_thread([application = m_application.get_future()]() mutable {
          loadFontConfiguration();
          if (application.get())
              QFontDatabase::families(); // fills the database; the list itself is not needed
      })
{
}

void FontWarmUp::tell(bool applicationStands)
{
    if (!std::exchange(m_told, true))
        m_application.set_value(applicationStands);
}

void FontWarmUp::finish()
{
    tell(false);
    if (m_thread.joinable())
        m_thread.join();
}
