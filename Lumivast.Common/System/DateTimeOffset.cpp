/*
 * Implements a point in time kept as a UTC DateTime plus an offset in whole minutes; the clock
 * time shown is the sum of the two. Public constructors take a clock time, check the offset and
 * derive the UTC part from it, while the factories and conversions that already hold a UTC instant
 * pass it on through the Checked constructor. Arithmetic works on the clock time and goes back
 * through the public constructor, so the range is checked again. Text goes through DateTime's
 * formatter and parser.
 */
#include "Lumivast.Common/System/DateTimeOffset.h"

#include "Lumivast.Common/System/Exceptions.h"

namespace Lumivast::Common::System {

namespace {

constexpr std::int64_t UnixEpochSeconds = DateTime::UnixEpochTicks / TimeSpan::TicksPerSecond;
constexpr std::int64_t UnixEpochMilliseconds = DateTime::UnixEpochTicks / TimeSpan::TicksPerMillisecond;

// Brings an offset into the stored form or throws. The remainder is tested first because the
// division would silently drop odd seconds.
std::int16_t CheckedOffsetMinutes(TimeSpan offset)
{
    if (offset.Ticks() % TimeSpan::TicksPerMinute != 0)
        throw ArgumentException(QStringLiteral("Offset must be specified in whole minutes."),
                                QStringLiteral("offset"));
    const std::int64_t minutes = offset.Ticks() / TimeSpan::TicksPerMinute;
    if (minutes < -DateTimeOffset::MaxOffsetMinutes || minutes > DateTimeOffset::MaxOffsetMinutes)
        throw ArgumentOutOfRangeException(QStringLiteral("offset"),
                                          QStringLiteral("Offset must be within plus or minus 14 hours."));
    return static_cast<std::int16_t>(minutes);
}

// Converts a clock time to UTC by subtracting the offset, so 10:00 at +02:00 gives 08:00. A valid
// clock time near either end of the range can still have no valid UTC instant, hence the check.
DateTime CheckedUtc(std::int64_t clockTicks, std::int16_t offsetMinutes)
{
    const std::int64_t utc = clockTicks - offsetMinutes * TimeSpan::TicksPerMinute;
    if (utc < DateTime::MinTicks || utc > DateTime::MaxTicks)
        throw ArgumentOutOfRangeException(
            QStringLiteral("offset"),
            QStringLiteral("The UTC time represented when the offset is applied must be between year 0 and 10,000."));
    return DateTime(utc, DateTimeKind::Utc);
}

} // namespace

DateTimeOffset::DateTimeOffset(const System::DateTime& dateTime)
{
    // Local and unspecified times both take the local zone's offset at that wall-clock time.
    const TimeSpan offset = dateTime.Kind() == DateTimeKind::Utc ? TimeSpan::Zero
                                                                 : System::DateTime::LocalUtcOffset(dateTime);
    // The offset has to be set first, since the next line computes with it.
    _offsetMinutes = CheckedOffsetMinutes(offset);
    _utcDateTime = CheckedUtc(dateTime.Ticks(), _offsetMinutes);
}

// A local or UTC kind already implies an offset, so the argument must agree with it. An
// unspecified time accepts whatever offset passes the two checks at the end.
DateTimeOffset::DateTimeOffset(const System::DateTime& dateTime, TimeSpan offset)
{
    if (dateTime.Kind() == DateTimeKind::Local) {
        if (offset != System::DateTime::LocalUtcOffset(dateTime))
            throw ArgumentException(
                QStringLiteral("The UTC Offset of the local dateTime parameter does not match the offset argument."),
                QStringLiteral("offset"));
    } else if (dateTime.Kind() == DateTimeKind::Utc && offset != TimeSpan::Zero) {
        throw ArgumentException(QStringLiteral("The UTC Offset for Utc DateTime instances must be 0."),
                                QStringLiteral("offset"));
    }
    _offsetMinutes = CheckedOffsetMinutes(offset);
    _utcDateTime = CheckedUtc(dateTime.Ticks(), _offsetMinutes);
}

// The DateTime built here has unspecified kind, so no offset conflicts with it, and its
// constructor checks the ticks.
DateTimeOffset::DateTimeOffset(std::int64_t ticks, TimeSpan offset)
    : DateTimeOffset(System::DateTime(ticks), offset)
{
}

DateTimeOffset::DateTimeOffset(int year, int month, int day, int hour, int minute, int second,
                               TimeSpan offset)
    : DateTimeOffset(System::DateTime(year, month, day, hour, minute, second), offset)
{
}

DateTimeOffset::DateTimeOffset(int year, int month, int day, int hour, int minute, int second,
                               int millisecond, TimeSpan offset)
    : DateTimeOffset(System::DateTime(year, month, day, hour, minute, second, millisecond), offset)
{
}

DateTimeOffset DateTimeOffset::Now()
{
    return DateTimeOffset(System::DateTime::Now());
}

DateTimeOffset DateTimeOffset::UtcNow()
{
    return DateTimeOffset(System::DateTime::UtcNow());
}

DateTimeOffset DateTimeOffset::FromUnixTimeSeconds(std::int64_t seconds)
{
    // The limits are 0001-01-01 00:00:00 and 9999-12-31 23:59:59, or -62135596800 and
    // 253402300799. Testing before the multiplication below keeps it from overflowing.
    constexpr std::int64_t min = -UnixEpochSeconds;
    constexpr std::int64_t max = DateTime::MaxTicks / TimeSpan::TicksPerSecond - UnixEpochSeconds;
    if (seconds < min || seconds > max)
        throw ArgumentOutOfRangeException(
            QStringLiteral("seconds"),
            QStringLiteral("Valid values are between %1 and %2, inclusive.").arg(min).arg(max));
    return DateTimeOffset(Checked{},
                          System::DateTime(DateTime::UnixEpochTicks + seconds * TimeSpan::TicksPerSecond,
                                           DateTimeKind::Utc),
                          0);
}

DateTimeOffset DateTimeOffset::FromUnixTimeMilliseconds(std::int64_t milliseconds)
{
    // The range check happens in DateTime's function.
    return DateTimeOffset(Checked{}, System::DateTime::FromUnixTimeMilliseconds(milliseconds), 0);
}

std::int64_t DateTimeOffset::ToUnixTimeSeconds() const noexcept
{
    // UTC ticks are never negative, so this division rounds towards the past.
    return _utcDateTime.Ticks() / TimeSpan::TicksPerSecond - UnixEpochSeconds;
}

std::int64_t DateTimeOffset::ToUnixTimeMilliseconds() const noexcept
{
    // Rounds towards the past as well: one tick before the epoch gives -1.
    return _utcDateTime.Ticks() / TimeSpan::TicksPerMillisecond - UnixEpochMilliseconds;
}

DateTimeOffset DateTimeOffset::FromQDateTime(const QDateTime& value)
{
    if (!value.isValid())
        return MinValue;
    const QDateTime utc = value.toUTC();
    // The instant is taken from UTC, so rounding the offset below changes the clock time shown but
    // not the point in time.
    const System::DateTime instant = System::DateTime::FromQDateTime(utc);
    // Old local mean times have offsets in seconds; the offset here is whole minutes.
    const int seconds = value.offsetFromUtc();
    // Rounds to the nearest minute, halves away from zero. The magnitude is rounded, so both signs
    // behave alike: 1172 s gives (1172 + 30) / 60 = 20 and -1172 s gives -20.
    const int minutes = seconds >= 0 ? (seconds + 30) / 60 : -((-seconds + 30) / 60);
    // Starting at offset 0 and moving with ToOffset applies the offset and clock range checks, so
    // this can throw for extreme values.
    return DateTimeOffset(Checked{}, instant, 0).ToOffset(TimeSpan(minutes * TimeSpan::TicksPerMinute));
}

QDateTime DateTimeOffset::ToQDateTime() const
{
    // Marking the clock time as UTC is a way to get its date and time fields unchanged. As local
    // time it could fall into an hour the system zone skips. The real offset is attached in the
    // next statement, in seconds.
    const QDateTime clock = System::DateTime::SpecifyKind(DateTime(), DateTimeKind::Utc).ToQDateTime();
    return QDateTime(clock.date(), clock.time(), Qt::OffsetFromUTC, _offsetMinutes * 60);
}

System::DateTime DateTimeOffset::LocalDateTime() const
{
    return _utcDateTime.ToLocalTime();
}

// Keeps the instant and changes the clock shown: 08:00 UTC moved to +02:00 reads 10:00.
DateTimeOffset DateTimeOffset::ToOffset(TimeSpan offset) const
{
    const std::int16_t minutes = CheckedOffsetMinutes(offset);
    // The clock time must exist as well: MaxValue has no later offset.
    const std::int64_t clock = _utcDateTime.Ticks() + minutes * TimeSpan::TicksPerMinute;
    if (clock < DateTime::MinTicks || clock > DateTime::MaxTicks)
        throw ArgumentOutOfRangeException(
            QStringLiteral("offset"),
            QStringLiteral("The UTC time represented when the offset is applied must be between year 0 and 10,000."));
    return DateTimeOffset(Checked{}, _utcDateTime, minutes);
}

DateTimeOffset DateTimeOffset::ToUniversalTime() const
{
    // An offset of 0 needs no range check, because the clock time then equals the stored UTC time.
    return DateTimeOffset(Checked{}, _utcDateTime, 0);
}

DateTimeOffset DateTimeOffset::ToLocalTime() const
{
    return DateTimeOffset(_utcDateTime.ToLocalTime());
}

DateTimeOffset DateTimeOffset::Add(TimeSpan value) const
{
    // Adds to the clock time and keeps the offset, as the methods below do. The constructor then
    // checks that the new UTC instant is in range too, and it would refuse a clock time of kind
    // Utc with a nonzero offset.
    return DateTimeOffset(DateTime().Add(value), Offset());
}

DateTimeOffset DateTimeOffset::Subtract(TimeSpan value) const
{
    return DateTimeOffset(DateTime().Subtract(value), Offset());
}

DateTimeOffset DateTimeOffset::AddTicks(std::int64_t ticks) const
{
    return DateTimeOffset(DateTime().AddTicks(ticks), Offset());
}

DateTimeOffset DateTimeOffset::AddMilliseconds(double value) const
{
    return DateTimeOffset(DateTime().AddMilliseconds(value), Offset());
}

DateTimeOffset DateTimeOffset::AddSeconds(double value) const
{
    return DateTimeOffset(DateTime().AddSeconds(value), Offset());
}

DateTimeOffset DateTimeOffset::AddMinutes(double value) const
{
    return DateTimeOffset(DateTime().AddMinutes(value), Offset());
}

DateTimeOffset DateTimeOffset::AddHours(double value) const
{
    return DateTimeOffset(DateTime().AddHours(value), Offset());
}

DateTimeOffset DateTimeOffset::AddDays(double value) const
{
    return DateTimeOffset(DateTime().AddDays(value), Offset());
}

DateTimeOffset DateTimeOffset::AddMonths(int months) const
{
    // Working on the clock time matters for calendar steps. 2024-03-01 01:00 +02:00 plus one month
    // is 1 April 01:00; counted from its UTC time, 29 February 23:00, it would come out as 30
    // March 01:00.
    return DateTimeOffset(DateTime().AddMonths(months), Offset());
}

DateTimeOffset DateTimeOffset::AddYears(int years) const
{
    // The leap-day rule likewise looks at the clock date, not the UTC date.
    return DateTimeOffset(DateTime().AddYears(years), Offset());
}

QString DateTimeOffset::ToString(const QString& format) const
{
    // Passing the offset makes K and z print the stored one instead of asking the system time
    // zone.
    return System::DateTime::Format(DateTime(), format, Offset());
}

QString DateTimeOffset::ToString() const
{
    return System::DateTime::Format(DateTime(), QString(), Offset());
}

QString DateTimeOffset::ToIsoString() const
{
    return System::DateTime::Format(DateTime(), QStringLiteral("o"), Offset());
}

// Keeps the offset written in the text, unlike DateTime::ParseIso, which converts to local time.
// "Z" gives offset zero, and text without a zone gets the local offset for that clock time.
DateTimeOffset DateTimeOffset::ParseIso(const QString& text)
{
    const System::DateTime::IsoParts parts = System::DateTime::ParseIsoParts(text);
    // The parser returns ticks in the valid range, so this may stand outside the try. The kind is
    // unspecified, which lets the constructors accept the parsed offset.
    const System::DateTime clock(parts.clockTicks);
    try {
        if (parts.utc)
            return DateTimeOffset(clock, TimeSpan::Zero);
        if (parts.offsetMinutes)
            return DateTimeOffset(clock, TimeSpan(*parts.offsetMinutes * TimeSpan::TicksPerMinute));
        return DateTimeOffset(clock);
    } catch (const ArgumentException&) {
        // Callers see the parser's exception type when a constructor rejects well-formed text.
        throw FormatException(QStringLiteral("String '%1' was not recognized as a valid DateTime.").arg(text));
    }
}

} // namespace Lumivast::Common::System
