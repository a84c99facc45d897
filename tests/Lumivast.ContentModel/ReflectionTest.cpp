/*
 * Checks the run-time type information that querying by property name is built on. Type
 * descriptions tell whether a type can be ordered or holds a list of texts, and GetPropertySafe
 * finds a described member whose value can then be read from a record. Descriptions are compared
 * by address, so a type is expected to have one single description. The last test covers null
 * arguments and the message for a type without an order.
 */
#include "Lumivast.ContentModel/Reflection.h"

#include "Lumivast.Common/System/ArgumentException.h"
#include "Lumivast.ContentModel/TypeDescription.h"
#include "tests/Lumivast.ContentModel/Querying/QueryTestRecords.h"

#include <QUuid>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

using Lumivast::Common::System::ArgumentException;
using Lumivast::Common::System::ArgumentNullException;
using Lumivast::ContentModel::PropertyInfo;
using Lumivast::ContentModel::Reflection;
using Lumivast::ContentModel::TypeDescription;
using Lumivast::ContentModel::Querying::Testing::Employee;
using Lumivast::ContentModel::Querying::Testing::Person;

namespace {

// Gives the reported parameter name as plain text, so each null check below fits into one
// comparison.
template <typename Action>
std::string NullArgumentName(Action action)
{
    try {
        action();
    } catch (const ArgumentNullException& e) {
        return e.ParamName().toStdString();
    }
    return "no exception";
}

TEST(ReflectionTest, KnowsWhatATypeCanDo)
{
    struct Case
    {
        const char* name;
        // Held by reference, because the description's identity matters and not just its content.
        const TypeDescription& type;
        bool comparable;
        bool texts;
    };
    // An optional or a pointer is not comparable even if the type inside is, so a nullable int
    // differs from int here. A text list, on the other hand, is still recognised through an
    // optional, while a list of numbers is not a list of texts.
    const Case cases[] = {
        {"Int", TypeDescription::Of<int>(), true, false},
        {"Text", TypeDescription::Of<QString>(), true, false},
        {"Guid", TypeDescription::Of<QUuid>(), true, false},
        {"Optional", TypeDescription::Of<std::optional<int>>(), false, false},
        {"Pointer", TypeDescription::Of<std::shared_ptr<int>>(), false, false},
        {"TextList", TypeDescription::Of<QStringList>(), false, true},
        {"TextVector", TypeDescription::Of<std::vector<QString>>(), false, true},
        {"OptionalTextList", TypeDescription::Of<std::optional<QStringList>>(), false, true},
        {"NumberList", TypeDescription::Of<std::vector<int>>(), false, false},
        {"Record", TypeDescription::Of<Person>(), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.type.IsComparable(), c.comparable);
        EXPECT_EQ(Reflection::IsStringEnumerable(&c.type), c.texts);
    }
    // The underlying type must be the same object that Of returns for int, not an equal copy.
    EXPECT_EQ(TypeDescription::Of<std::optional<int>>().NullableUnderlying(), &TypeDescription::Of<int>());
}

TEST(ReflectionTest, FindsDescribedPropertiesIncludingInheritedOnes)
{
    const PropertyInfo& number = Reflection::GetPropertySafe<Employee>("Number");
    // Name is declared in Person but looked up on Employee, so the search has to include the
    // described base.
    const PropertyInfo& name = Reflection::GetPropertySafe<Employee>("Name");
    Employee employee;
    employee.Name = "Ada";
    employee.Number = 7;
    EXPECT_EQ(number.GetValue(employee).Get<int>(), 7);
    EXPECT_EQ(name.GetValue(employee).Get<QString>(), "Ada");
    EXPECT_EQ(&name.PropertyType(), &TypeDescription::Of<QString>());
    // The static type decides: a person's description does not read an employee.
    EXPECT_THROW((void)Reflection::GetPropertySafe<Person>("Name").GetValue(employee), ArgumentException);
}

TEST(ReflectionTest, ArgumentsAreChecked)
{
    EXPECT_EQ(NullArgumentName([] { (void)Reflection::GetPropertySafe(nullptr, "Name"); }), "type");
    EXPECT_EQ(NullArgumentName([] { (void)Reflection::GetPropertySafe<Person>(QString()); }), "name");
    // A bare nullptr would fit both pointer overloads; the cast picks the one for types, and the
    // next check picks the one for properties.
    EXPECT_EQ(NullArgumentName([] { Reflection::EnsureImplementsComparable(static_cast<const TypeDescription*>(nullptr)); }),
              "type");
    EXPECT_EQ(NullArgumentName([] { Reflection::EnsureImplementsComparable(static_cast<const PropertyInfo*>(nullptr)); }),
              "property");
    // A null type is refused here as well and is not answered with false.
    EXPECT_EQ(NullArgumentName([] { (void)Reflection::IsStringEnumerable(nullptr); }), "type");
    EXPECT_NO_THROW(Reflection::EnsureImplementsComparable<int>());
    try {
        // The property overload checks the type of the member: Person has Tags, but a text list
        // has no order.
        Reflection::EnsureImplementsComparable(&Reflection::GetPropertySafe<Person>("Tags"));
        FAIL() << "no exception";
    } catch (const ArgumentException& e) {
        // QStringList is the same type as QList<QString> in Qt 6, which is why the message shows
        // the latter name.
        EXPECT_TRUE(e.Message().startsWith("The type QList<QString> does not implement IComparable"))
            << e.Message().toStdString();
    }
}

} // namespace
