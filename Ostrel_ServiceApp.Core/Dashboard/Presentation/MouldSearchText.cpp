/*
 * Keeps the lower-cased search texts of one mould between searches, so that unchanged values are
 * not converted again. Contains reads only these stored texts, so Refresh has to run before it.
 */
#include "Ostrel_ServiceApp.Core/Dashboard/Presentation/MouldSearchText.h"

#include "Ostrel_ServiceApp.Core/Dashboard/Presentation/MouldViewModel.h"

namespace Ostrel_ServiceApp::Core::Dashboard::Presentation {

namespace {

// Compares address and length instead of characters, which costs the same for long texts. Equal
// text in another buffer counts as changed and is merely converted again.
bool SameString(const QString& a, const QString& b)
{
    return a.constData() == b.constData() && a.size() == b.size();
}

} // namespace

void MouldSearchText::Refresh(const MouldViewModel& mould)
{
    const std::array<QString, TextCount> current = {mould.OstrelId(),        mould.Name(),  mould.Material(),
                                                    mould.MaterialChargeNr(), mould.Order(), mould.OstrelDrawingNr()};
    for (int i = 0; i < TextCount; ++i) {
        if (SameString(current[i], _source[i]))
            continue;
        _source[i] = current[i];
        // QString's case mapping does not depend on the locale.
        _lowered[i] = current[i].toLower();
    }
    const Lumivast::Common::System::DateTime date = mould.ManufacturingDate();
    // The flag forces the first conversion even if the mould's date equals the initial _date.
    if (!_hasDate || !(date == _date)) {
        _date = date;
        _hasDate = true;
        _loweredDate = date.ToString(QStringLiteral("dd.MM.yyyy")).toLower();
    }
}

bool MouldSearchText::Contains(const QString& loweredTerm) const
{
    for (const QString& text : _lowered) {
        if (!text.isEmpty() && text.contains(loweredTerm))
            return true;
    }
    return !_loweredDate.isEmpty() && _loweredDate.contains(loweredTerm);
}

} // namespace Ostrel_ServiceApp::Core::Dashboard::Presentation
