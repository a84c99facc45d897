#pragma once

#include "Lumivast.Common/System/DateTime.h"

#include <QString>

#include <array>

namespace Ostrel_ServiceApp::Core::Dashboard::Presentation {

class MouldViewModel;

//! The seven texts of a mould that the mould list's search looks at, lower-cased, in the order
//! the search tries them: mould number, name, material, material charge, order, drawing number
//! and the date of manufacture as "dd.MM.yyyy". Kept per mould of the list, `Refresh` lower-cases
//! again only what changed since the last call: a text is the same when it is still the very
//! string seen last time (held here, so its buffer cannot be reused), the date when its value is.
class MouldSearchText
{
public:
    static constexpr int TextCount = 6;

    //! Brings the lower-cased texts up to the mould's current values.
    void Refresh(const MouldViewModel& mould);
    //! Whether one of the texts contains `loweredTerm` (already lower-cased, not empty); an empty
    //! text never matches.
    [[nodiscard]] bool Contains(const QString& loweredTerm) const;

private:
    std::array<QString, TextCount> _source;
    std::array<QString, TextCount> _lowered;
    bool _hasDate = false;
    Lumivast::Common::System::DateTime _date;
    QString _loweredDate;
};

} // namespace Ostrel_ServiceApp::Core::Dashboard::Presentation
