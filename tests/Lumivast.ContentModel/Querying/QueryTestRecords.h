/*
 * Sample records for the query and reflection tests, described with Boost.Describe so that their
 * members can be found by name.
 */
#pragma once

#include <QString>
#include <QStringList>

#include <boost/describe/class.hpp>

#include <memory>
#include <optional>

namespace Lumivast::ContentModel::Querying::Testing {

// A member type that does not order its values.
struct Colour
{
    int Red = 0;
    friend bool operator==(const Colour&, const Colour&) = default;
};

// The member order matters to tests that initialise a record with a plain list of values.
struct Person
{
    QString Name;
    int Age = 0;
    std::optional<int> Rank;
    QStringList Tags;
    std::optional<QStringList> Aliases;
    Colour Favourite;
};
BOOST_DESCRIBE_STRUCT(Person, (), (Name, Age, Rank, Tags, Aliases, Favourite))

struct Employee : Person
{
    int Number = 0;
};
// Naming Person as the base is what lets inherited members such as Name be found on an Employee.
BOOST_DESCRIBE_STRUCT(Employee, (Person), (Number))

} // namespace Lumivast::ContentModel::Querying::Testing
