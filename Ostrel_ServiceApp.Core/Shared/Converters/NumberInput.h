#pragma once

#include <QObject>
#include <QString>
#include <QStringView>
#include <QVariant>

namespace Ostrel_ServiceApp::Core::Shared::Converters {

//! How a number box reads what the technician typed. The German form holds: a comma before the
//! decimals and "." grouping the digits before it in threes ("2,5", "1.234,5"). In a text without
//! a comma a single "." is the decimal point ("0.75", "1.5"), as the number pad and habit give
//! it; two or more "." without a comma group the digits in threes ("1.234.567"). A "-" may lead,
//! the box's unit may follow ("2,50 bar"), blanks around are ignored; anything else is no number
//! and is never guessed at. The pages' module makes it the singleton "NumberInput". Any thread.
class NumberInput final : public QObject
{
    Q_OBJECT

public:
    enum class ReadingKind
    {
        Empty,    //!< a blank text: no number (an absent value)
        Number,   //!< `Value` holds the number
        NoNumber, //!< a text that is not a number in the forms above
    };
    struct Reading
    {
        ReadingKind Kind = ReadingKind::Empty;
        double Value = 0;
    };

    explicit NumberInput(QObject* parent = nullptr);

    //! What `text` stands for; a number is rounded to `decimals` digits after the point.
    [[nodiscard]] static Reading Read(QStringView text, int decimals, QStringView unit = {});

    //! Read for the pages: undefined for a blank text, NaN for a text that is no number, else
    //! the number.
    [[nodiscard]] Q_INVOKABLE QVariant read(const QString& text, int decimals, const QString& unit) const;
};

} // namespace Ostrel_ServiceApp::Core::Shared::Converters
