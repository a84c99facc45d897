#pragma once

#include "Lumivast.Common/Holidays/EasterRelativeDate.h"
#include "Lumivast.Common/Holidays/IHolidaysProvider.h"
#include "Lumivast.Common/Holidays/NamedDate.h"

#include <optional>
#include <vector>

namespace Lumivast::Common::Holidays {

//! A holiday calendar from a list of fixed-date holidays and a list of holidays relative to
//! Easter Sunday; either list may be absent (no such holidays). Sunday is always a weekend day,
//! Saturday unless switched off. A lookup takes the first matching entry in list order; the year
//! is never compared. Not synchronised: set the lists up before sharing the provider.
class HolidaysProvider : public IHolidaysProvider
{
public:
    HolidaysProvider() = default;

    [[nodiscard]] bool SaturdayIsWeekend() const override { return _saturdayIsWeekend; }
    void SetSaturdayIsWeekend(bool saturdayIsWeekend) override { _saturdayIsWeekend = saturdayIsWeekend; }

    [[nodiscard]] const std::optional<std::vector<NamedDate>>& FixedHolidays() const noexcept
    {
        return _fixedHolidays;
    }
    void SetFixedHolidays(std::optional<std::vector<NamedDate>> fixedHolidays)
    {
        _fixedHolidays = std::move(fixedHolidays);
    }
    [[nodiscard]] const std::optional<std::vector<EasterRelativeDate>>& EasterRelativeHolidays() const noexcept
    {
        return _easterRelativeHolidays;
    }
    void SetEasterRelativeHolidays(std::optional<std::vector<EasterRelativeDate>> easterRelativeHolidays)
    {
        _easterRelativeHolidays = std::move(easterRelativeHolidays);
    }

    //! Neither a weekend day nor a holiday.
    [[nodiscard]] bool IsBusinessDay(const System::DateTime& date) const override;
    //! A weekend day, or otherwise a holiday.
    [[nodiscard]] bool IsNonBusinessDay(const System::DateTime& date) const override;
    //! A fixed holiday, or otherwise an Easter-relative one.
    [[nodiscard]] bool IsHoliday(const System::DateTime& date) const override;
    [[nodiscard]] bool IsFixedHoliday(const System::DateTime& date) const override;
    [[nodiscard]] bool IsEasterRelativeHoliday(const System::DateTime& date) const override;
    [[nodiscard]] bool IsWeekend(const System::DateTime& date) const override;
    //! Gauss's rule in the form that holds for every Gregorian year from 1583 on.
    [[nodiscard]] System::DateTime GetEasterDate(int year) const override;
    [[nodiscard]] DateHolidayInfo GetHolidayInfo(const System::DateTime& date) const override;

private:
    // The first matching entry of each list, or null.
    [[nodiscard]] const NamedDate* FindFixedHoliday(const System::DateTime& date) const;
    [[nodiscard]] const EasterRelativeDate* FindEasterRelativeHoliday(const System::DateTime& date) const;

    bool _saturdayIsWeekend = true;
    std::optional<std::vector<NamedDate>> _fixedHolidays;
    std::optional<std::vector<EasterRelativeDate>> _easterRelativeHolidays;
};

} // namespace Lumivast::Common::Holidays
