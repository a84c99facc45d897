/*
 * Supplies the data shared by the JSON and XML serializer tests: a record with many kinds of
 * member, a filled example of it, and small types for inheritance, cycles, sharing and reuse. Each
 * type is followed by its Boost.Describe list, and the expected texts in the tests follow the
 * order of those lists. Changing a default, a name or that order therefore changes what the tests
 * must expect.
 */
#pragma once

#include "Lumivast.Common/System/DateTime.h"
#include "Lumivast.Common/Types/Decimal.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QUuid>

#include <boost/describe/class.hpp>
#include <boost/describe/enum.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

// Records the serializer tests write and read.
namespace SerializerFixtures {

// Starts at 1, so a zeroed value would match neither enumerator.
enum class Hardness
{
    Soft = 1,
    Hard = 2,
};
BOOST_DESCRIBE_ENUM(Hardness, Soft, Hard)

struct Part
{
    QString Name;
    int Count = 0;
};
// A member added to the struct must be added here too, or it stays invisible to code that goes by
// the description.
BOOST_DESCRIBE_STRUCT(Part, (), (Name, Count))

struct Mould
{
    QString Name;
    QString Note;
    bool Active = false;
    int Cavities = 0;
    std::int64_t Serial = 0;
    std::uint64_t Big = 0;
    double Weight = 0;
    float Ratio = 0;
    Lumivast::Common::Types::Decimal Price;
    std::optional<int> Shots;
    QList<QString> Tags;
    QMap<QString, int> Limits;
    std::vector<Part> Parts;
    Hardness Grade = Hardness::Soft;
    QByteArray Photo;
    Lumivast::Common::System::DateTime Inspected;
    QUuid Id;
    // Together with Parts and Main this gives the same record in three holders: an optional, a
    // vector and a shared pointer.
    std::optional<Part> Spare;
    std::shared_ptr<Part> Main;
};
BOOST_DESCRIBE_STRUCT(Mould, (),
                      (Name, Note, Active, Cavities, Serial, Big, Weight, Ratio, Price, Shots, Tags,
                       Limits, Parts, Grade, Photo, Inspected, Id, Spare, Main))

//! A mould with every kind of member filled, null and empty texts both present.
inline Mould FilledMould()
{
    Mould mould;
    // Holds what the two formats must escape: quotes for JSON, angle brackets and the ampersand
    // for XML, and a carriage return that an XML reader would otherwise fold into the line feed.
    mould.Name = QStringLiteral("M-17 <\"steel\"> & more\r\nsecond line");
    mould.Note = QStringLiteral("");
    mould.Active = true;
    mould.Cavities = -4;
    // Written as a subtraction because 9223372036854775808 does not fit a long long, so the
    // minimum cannot be spelled as one negated literal.
    mould.Serial = -9223372036854775807LL - 1;
    mould.Big = 18446744073709551615ULL;
    mould.Weight = 0.1;
    mould.Ratio = 1.5F;
    mould.Price = Lumivast::Common::Types::Decimal::Parse(QStringLiteral("1234.50"));
    mould.Shots = 12000;
    // Ordinary, null and empty, in that order; the tests check the last two by index.
    mould.Tags = {QStringLiteral("a"), QString(), QStringLiteral("")};
    mould.Limits = {{QStringLiteral("max temp"), 40}, {QStringLiteral("min"), -3}};
    mould.Parts = {Part{QStringLiteral("pin"), 4}, Part{QStringLiteral("plate"), 1}};
    mould.Grade = Hardness::Hard;
    // The length is given because the first byte is zero and would otherwise end the data at once.
    mould.Photo = QByteArray("\x00\x01\xFF", 3);
    mould.Inspected = Lumivast::Common::System::DateTime(2021, 1, 4, 10, 30, 15, 250,
                                                         Lumivast::Common::System::DateTimeKind::Utc);
    mould.Id = QUuid::fromString(QStringLiteral("6f9619ff-8b86-d011-b42d-00c04fc964ff"));
    mould.Main = std::make_shared<Part>(Part{QStringLiteral("core"), 2});
    // Spare is still unset at this point, which gives the tests an empty optional.
    return mould;
}

struct Shape
{
    // Makes the type polymorphic, which the tests need for dynamic_cast and typeid to see the real
    // object.
    virtual ~Shape() = default;
    QString Label;
};
BOOST_DESCRIBE_STRUCT(Shape, (), (Label))

struct Circle : Shape
{
    double Radius = 0;
};
// With Shape listed as its base, Label is expected ahead of Radius in the output.
BOOST_DESCRIBE_STRUCT(Circle, (Shape), (Radius))

struct Square : Shape
{
    // The tests register Circle for Shape but not this type, so it serves as the derived type that
    // is refused.
    double Side = 0;
};
BOOST_DESCRIBE_STRUCT(Square, (Shape), (Side))

struct Drawing
{
    std::shared_ptr<Shape> Main;
    QList<std::shared_ptr<Shape>> Others;
};
BOOST_DESCRIBE_STRUCT(Drawing, (), (Main, Others))

//! A chain of links; a link may lead back to one before it.
struct Link
{
    QString Name;
    // An owning pointer, so a ring of links keeps itself alive until one Next is reset.
    std::shared_ptr<Link> Next;
};
BOOST_DESCRIBE_STRUCT(Link, (), (Name, Next))

//! Two members that may hold the same shape.
struct Pair
{
    std::shared_ptr<Part> First;
    std::shared_ptr<Part> Second;
};
BOOST_DESCRIBE_STRUCT(Pair, (), (First, Second))

struct Inner
{
    int X = 0;
    int Y = 0;
};
BOOST_DESCRIBE_STRUCT(Inner, (), (X, Y))

//! Its constructor fills the members, so reading into it shows reuse and replacement.
struct Outer
{
    // Differs from Inner's own zeros, so a kept value can be told from a newly made one.
    Inner In{5, 6};
    QList<int> Numbers{1, 2};
};
BOOST_DESCRIBE_STRUCT(Outer, (), (In, Numbers))

} // namespace SerializerFixtures
