#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <ctime>

namespace Lumivast::Testing {

//! Sets the process time zone (TZ) for the lifetime of the object and restores the previous one,
//! so that tests of local time do not depend on the machine they run on.
class ScopedTimeZone
{
public:
    explicit ScopedTimeZone(const char* ianaId)
        : _hadPrevious(qEnvironmentVariableIsSet("TZ"))
        , _previous(qgetenv("TZ"))
    {
        qputenv("TZ", ianaId);
        tzset();
    }
    ~ScopedTimeZone()
    {
        if (_hadPrevious)
            qputenv("TZ", _previous);
        else
            qunsetenv("TZ");
        tzset();
    }
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

private:
    bool _hadPrevious;
    QByteArray _previous;
};

} // namespace Lumivast::Testing
