/*
 * Checks a registry that gives C++ types the kind of runtime description reflection offers, and
 * the searches built on it: by attribute, by base or interface, and by generic definition. The
 * fixture registers small types in three modules, and bases, interfaces and attributes are known
 * to the registry only as far as they are declared there. Found types come back in the order of
 * modules and registrations, so the order in the fixture is part of what the tests expect. Further
 * tests create instances, convert them and check misuse.
 */
#include "Lumivast.Common/Types/ReflectionMagic.h"

#include "Lumivast.Common/Extensions/TypeExtension.h"
#include "Lumivast.Common/System/Exception.h"
#include "Lumivast.Common/System/Exceptions.h"
#include "Lumivast.Common/Types/TypeRegistry.h"

#include <gtest/gtest.h>

#include <any>
#include <cstdint>
#include <optional>
#include <typeindex>
#include <vector>

namespace Lumivast::Common::Types::Tests {

struct MarkAttribute : Attributes::Attribute
{
    explicit MarkAttribute(int value) : Value(value) {}
    int Value;
};
// A search for MarkAttribute finds this one too, while a search for this kind doesn't find a plain
// MarkAttribute.
struct SpecialMarkAttribute : MarkAttribute
{
    using MarkAttribute::MarkAttribute;
};
struct SealedMarkAttribute : Attributes::Attribute
{
    // Keeps the attribute on the type that declares it: SubPlain doesn't get it from Plain, even
    // when a search includes inherited attributes.
    [[nodiscard]] bool IsInheritable() const noexcept override { return false; }
};

struct IShape
{
    virtual ~IShape() = default;
    [[nodiscard]] virtual QString Kind() const = 0;
};
struct IColoured
{
    virtual ~IColoured() = default;
    [[nodiscard]] virtual int Colour() const = 0;
};
struct ShapeBase : IShape
{
    [[nodiscard]] QString Kind() const override { return QStringLiteral("base"); }
};
// Leaves Kind() pure virtual, so it can be registered and described but not created.
struct AbstractShape : IShape
{
};
// The interface is the second base, so a view of it sits at another address than the object.
struct Circle : ShapeBase, IColoured
{
    Circle() = default;
    explicit Circle(int radius) : Radius(radius) {}
    [[nodiscard]] QString Kind() const override { return QStringLiteral("circle"); }
    [[nodiscard]] int Colour() const override { return 7; }
    int Radius = 1;
};
struct Square : ShapeBase
{
    [[nodiscard]] QString Kind() const override { return QStringLiteral("square"); }
};
struct Plain
{
};
// Has no attribute of its own and is found only through Plain.
struct SubPlain : Plain
{
};
// Goes into another module than its base class, which shows which searches cross the module
// border.
struct Elsewhere : ShapeBase
{
};

template <typename T>
struct Box
{
    T Value{};
};
template <typename K, typename V>
struct Pair
{
};
struct IntBox : Box<int>
{
};
struct SubIntBox : IntBox
{
};
// Has no enumerator for 0, so the default value Tint{} can't be confused with Red.
enum class Tint
{
    Red = 3
};

// The test framework builds a new fixture for each test, so a module added by one test isn't there
// in the next.
class ReflectionMagicTest : public ::testing::Test
{
protected:
    ReflectionMagicTest()
    {
        // These types serve the default value test: a number, a nullable and an enumeration.
        ModuleInfo& system = Registry.AddModule(QStringLiteral("System"));
        system.Add<std::int32_t>();
        system.Add<std::optional<std::int32_t>>();
        system.Add<Tint>();

        ModuleInfo& app = Registry.AddModule(QStringLiteral("App"));
        app.Add<IShape>().Interface();
        app.Add<IColoured>().Interface();
        // The mark's value tells its origin later on: 1 comes from ShapeBase, 2 from Square and 3
        // from Plain.
        app.Add<ShapeBase>().Implements<IShape>().With<MarkAttribute>(1);
        app.Add<AbstractShape>().Implements<IShape>();
        // IShape isn't named here and is reached through ShapeBase. The constructor taking an int
        // is declared in addition; creation without arguments works as well.
        app.Add<Circle>().Base<ShapeBase>().Implements<IColoured>().Constructor<int>();
        app.Add<Square>().Base<ShapeBase>().With<SpecialMarkAttribute>(2);
        app.Add<Plain>().With<SealedMarkAttribute>().With<MarkAttribute>(3);
        app.Add<SubPlain>().Base<Plain>();
        // The number at the end of the name is the count of type parameters: one for Box, two for
        // Pair.
        app.AddGenericDefinition<Box>(QStringLiteral("Lumivast.Common.Types.Tests.Box`1"));
        app.AddGenericDefinition<Pair>(QStringLiteral("Lumivast.Common.Types.Tests.Pair`2"));
        // Links the constructed type to its definition. IntBox and SubIntBox have no such link and
        // lead to Box only through their chain of bases.
        app.Add<Box<int>>().ConstructedFrom<Box>();
        app.Add<Pair<int, QString>>().ConstructedFrom<Pair>();
        app.Add<IntBox>().Base<Box<int>>();
        app.Add<SubIntBox>().Base<IntBox>();

        ModuleInfo& plugin = Registry.AddModule(QStringLiteral("Plugin"));
        plugin.Add<Elsewhere>().Base<ShapeBase>();

        App = Registry.FindModule(QStringLiteral("App"));
        Plugin = Registry.FindModule(QStringLiteral("Plugin"));
    }

    // Answers the registry's own description, so tests can compare types by pointer.
    template <typename T>
    const TypeInfo* Info() const
    {
        return Registry.Find<T>();
    }

    TypeRegistry Registry;
    const ModuleInfo* App = nullptr;
    const ModuleInfo* Plugin = nullptr;
};

TEST_F(ReflectionMagicTest, TypesWithAnAttributeInModuleOrderThenRegistrationOrder)
{
    using Types = std::vector<std::type_index>;
    struct Case
    {
        const char* name;
        std::vector<const ModuleInfo*> modules;
        bool inherit;
        Types expected;
    };
    // With inherit off, the three types that carry a mark themselves are found; with it on,
    // SubPlain joins through Plain. AbstractShape and the interfaces are in no list, because
    // ShapeBase's mark passes neither to its interface nor to other implementers.
    const std::vector<Case> cases = {
        // Square carries a derived kind; Circle and Elsewhere only inherit ShapeBase's mark.
        {"own attributes", {App}, false, {typeid(ShapeBase), typeid(Square), typeid(Plain)}},
        {"inherited too", {App}, true, {typeid(ShapeBase), typeid(Circle), typeid(Square), typeid(Plain), typeid(SubPlain)}},
        {"second module first", {Plugin, App}, true,
         {typeid(Elsewhere), typeid(ShapeBase), typeid(Circle), typeid(Square), typeid(Plain), typeid(SubPlain)}},
        {"a module twice is walked twice", {Plugin, Plugin}, true, {typeid(Elsewhere), typeid(Elsewhere)}},
        {"no modules", {}, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReflectionMagic::GetTypesWith<MarkAttribute>(c.modules, c.inherit), c.expected);
    }

    // A kind that is not inheritable stays on its type.
    EXPECT_EQ(ReflectionMagic::GetTypesWith<SealedMarkAttribute>({App}, true), Types{typeid(Plain)});
    EXPECT_EQ(ReflectionMagic::GetTypesWith<SpecialMarkAttribute>({App}, true), Types{typeid(Square)});
    // The valid module before the null one doesn't help: the whole call fails and gives no partial
    // result.
    EXPECT_THROW((void)ReflectionMagic::GetTypesWith<MarkAttribute>({App, nullptr}, true),
                 System::ArgumentNullException);
}

TEST_F(ReflectionMagicTest, FilterRunsAfterTheAttributeTest)
{
    std::vector<QString> seen;
    const auto found = ReflectionMagic::GetTypeInfosForTypesWith<SpecialMarkAttribute>(
        {App}, true, [&](const TypeInfo& type) {
            // Records each type the filter is asked about. Only Square shows up, so types without
            // the attribute never reach the filter.
            seen.push_back(type.FullName());
            return false;
        });
    EXPECT_TRUE(found.empty());
    EXPECT_EQ(seen, std::vector<QString>{QStringLiteral("Lumivast.Common.Types.Tests.Square")});

    // Five types in App have the mark. ShapeBase is no subclass of itself, and Plain and SubPlain
    // are unrelated to it, which leaves Circle and Square.
    const auto kept = ReflectionMagic::GetTypeInfosForTypesWith<MarkAttribute>(
        {App}, true, [](const TypeInfo& type) { return type.IsSubclassOf(*type.Module().Registry().Find<ShapeBase>()); });
    // Stops the test on a wrong size, since the elements are accessed by index below.
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0], Info<Circle>());
    EXPECT_EQ(kept[1], Info<Square>());
}

TEST_F(ReflectionMagicTest, FindAtrributePrefersTheTypesOwn)
{
    using Extensions::TypeExtension;
    // Square's own mark 2 wins over the 1 of its base, although it is of the derived kind.
    EXPECT_EQ(TypeExtension::FindAtrribute<MarkAttribute>(*Info<Square>())->Value, 2);
    EXPECT_EQ(TypeExtension::FindAtrribute<MarkAttribute>(*Info<Circle>())->Value, 1);
    EXPECT_EQ(TypeExtension::FindAtrribute<MarkAttribute>(*Info<SubPlain>())->Value, 3);
    // Nothing found is reported as a null pointer, here because the attribute isn't inheritable.
    EXPECT_EQ(TypeExtension::FindAtrribute<SealedMarkAttribute>(*Info<SubPlain>()), nullptr);
    EXPECT_EQ(TypeExtension::FindAtrribute<MarkAttribute>(*Info<IShape>()), nullptr);
}

TEST_F(ReflectionMagicTest, KnownSystemModules)
{
    // A separate, empty registry, so the modules of the fixture don't show up in the collected
    // list.
    TypeRegistry registry;
    struct Case
    {
        const char* name;
        bool known;
    };
    // A known name needs more than a shared beginning: System is known but Systematic isn't, and
    // Qt6Core is known while Qt6 alone isn't. Case matters, as qt6.widgets shows.
    const std::vector<Case> cases = {
        {"System", true},     {"Systematic", false}, {"Qt6.Widgets", true}, {"Qt6Core", true},
        {"qt6.widgets", false}, {"std.ranges", true},  {"boost.describe", true}, {"Lumivast.Common", false},
        {"Qt6", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ModuleInfo& module = registry.AddModule(QString::fromUtf8(c.name));
        EXPECT_EQ(ReflectionMagic::IsKnownSystemAssembly(module), c.known);
        EXPECT_EQ(ReflectionMagic::IsDynamicOrKnownSystemAssembly(module), c.known);
        EXPECT_FALSE(ReflectionMagic::IsDynamicAssembly(module));
    }
    std::vector<QString> loaded;
    for (const ModuleInfo* module : ReflectionMagic::CollectLoadedAssemblies(registry))
        loaded.push_back(module->Name());
    // Five of the nine modules are known and left out by default; the other four keep the order in
    // which they were added.
    EXPECT_EQ(loaded, (std::vector<QString>{QStringLiteral("Systematic"), QStringLiteral("qt6.widgets"),
                                            QStringLiteral("Lumivast.Common"), QStringLiteral("Qt6")}));
    // With an empty second argument nothing is left out, so all nine come back.
    EXPECT_EQ(ReflectionMagic::CollectLoadedAssemblies(registry, {}).size(), cases.size());
}

TEST_F(ReflectionMagicTest, ConstructedGenericBases)
{
    const TypeInfo* found = nullptr;
    const TypeInfo* box = Registry.FindGenericDefinition<Box>();
    const TypeInfo* pair = Registry.FindGenericDefinition<Pair>();
    using IntTextPair = Pair<int, QString>;

    // The search climbs from SubIntBox over IntBox to Box<int>, whose definition is the one asked
    // for. The output is the constructed type, not the definition.
    EXPECT_TRUE(ReflectionMagic::TryFindConstructedGenericTypeForType(Info<SubIntBox>(), box, found));
    EXPECT_EQ(found, Info<Box<int>>());
    EXPECT_EQ(found->GenericTypeArguments(), std::vector<std::type_index>{typeid(int)});
    EXPECT_TRUE(ReflectionMagic::IsSubclassOfGenericType(Info<IntBox>(), box));

    // A constructed type is answered itself; its bases are not examined.
    EXPECT_FALSE(ReflectionMagic::TryFindConstructedGenericTypeForType(Info<IntTextPair>(), box, found));
    // The output is set even though the answer was false. The alias is needed here because the
    // macro would split Pair<int, QString> at its comma.
    EXPECT_EQ(found, Info<IntTextPair>());
    EXPECT_TRUE(ReflectionMagic::TryFindConstructedGenericTypeForType(Info<IntTextPair>(), pair, found));

    EXPECT_FALSE(ReflectionMagic::TryFindConstructedGenericTypeForType(Info<Circle>(), box, found));
    // Set back to null; before this call it still pointed to the pair.
    EXPECT_EQ(found, nullptr);

    // A false answer is kept for types that don't match. Wrong arguments throw, also from the
    // function whose name begins with Try.
    try {
        (void)ReflectionMagic::TryFindConstructedGenericTypeForType(Info<IntBox>(), Info<Box<int>>(), found);
        FAIL() << "a constructed type is no generic definition";
    } catch (const System::Exception& error) {
        EXPECT_EQ(error.Message(), QStringLiteral("Value given for generic isn't a generic type definition."));
    }
    try {
        (void)ReflectionMagic::TryFindConstructedGenericTypeForType(nullptr, box, found);
        FAIL();
    } catch (const System::ArgumentNullException& error) {
        EXPECT_EQ(error.ParamName(), QStringLiteral("interest"));
    }
    try {
        (void)ReflectionMagic::IsSubclassOfGenericType(Info<IntBox>(), nullptr);
        FAIL();
    } catch (const System::ArgumentNullException& error) {
        EXPECT_EQ(error.ParamName(), QStringLiteral("generic"));
    }
}

TEST_F(ReflectionMagicTest, DefaultValues)
{
    // The result holds exactly the registered type, which matters because any_cast doesn't convert
    // between number types.
    const std::any zero = ReflectionMagic::CreateDefault(Info<std::int32_t>());
    ASSERT_TRUE(zero.has_value());
    EXPECT_EQ(std::any_cast<std::int32_t>(zero), 0);
    EXPECT_EQ(std::any_cast<Tint>(ReflectionMagic::CreateDefault(Info<Tint>())), Tint{});
    // An empty any stands for null: a nullable, a class and a null type all give one, while
    // numbers and enumerations give a zero value.
    EXPECT_FALSE(ReflectionMagic::CreateDefault(Info<std::optional<std::int32_t>>()).has_value());
    EXPECT_FALSE(ReflectionMagic::CreateDefault(Info<Circle>()).has_value());
    EXPECT_FALSE(ReflectionMagic::CreateDefault(nullptr).has_value());
}

TEST_F(ReflectionMagicTest, CreatableTypesAndTheirInstances)
{
    // Neither the interface nor the abstract class; implementers through their base too.
    EXPECT_EQ(ReflectionMagic::GetCreatableTypesAssignableTo<IShape>({App, Plugin}),
              (std::vector<const TypeInfo*>{Info<ShapeBase>(), Info<Circle>(), Info<Square>(), Info<Elsewhere>()}));
    EXPECT_EQ(ReflectionMagic::GetCreatableTypesAssignableTo<IColoured>({App}),
              std::vector<const TypeInfo*>{Info<Circle>()});

    // Strict subclasses of the module that defines the base, nothing from other modules.
    const auto shapes = ReflectionMagic::GetEnumerableOfType<ShapeBase>(Registry, {});
    // Elsewhere also derives from ShapeBase but is registered in Plugin, so it isn't created.
    ASSERT_EQ(shapes.size(), 2u);
    EXPECT_EQ(shapes[0]->Kind(), QStringLiteral("circle"));
    EXPECT_EQ(shapes[1]->Kind(), QStringLiteral("square"));

    // The constructor is chosen by the argument types; a subclass without it fails.
    const TypeInfo& circle = *Info<Circle>();
    // The any holds an int, which matches the declared constructor, so the radius is 5 and not the
    // default 1.
    EXPECT_EQ(circle.CreateInstanceAs<Circle>({std::any(5)})->Radius, 5);
    // Square has no constructor taking an int, and it isn't skipped: the whole call fails although
    // Circle could be created.
    EXPECT_THROW((void)ReflectionMagic::GetEnumerableOfType<ShapeBase>(Registry, {std::any(5)}),
                 System::MissingMethodException);
    // The literal 5L is a long; argument types must match exactly and aren't converted to int.
    EXPECT_THROW((void)circle.CreateInstance({std::any(5L)}), System::MissingMethodException);
    EXPECT_THROW((void)Info<IShape>()->CreateInstance(), System::MissingMethodException);
}

TEST_F(ReflectionMagicTest, InstancesConvertAlongBasesAndInterfaces)
{
    const TypeInfo& circle = *Info<Circle>();
    // The pointer no longer carries its type, so conversions have to go through the description of
    // the type that was created, here circle.
    const std::shared_ptr<void> instance = circle.CreateInstance();
    // IColoured sits at another address inside Circle than the object itself.
    EXPECT_EQ(circle.Cast<IColoured>(instance)->Colour(), 7);
    // Circle's registration doesn't name IShape, so the conversion goes over ShapeBase.
    EXPECT_EQ(circle.Cast<IShape>(instance)->Kind(), QStringLiteral("circle"));
    EXPECT_EQ(circle.Cast<ShapeBase>(instance)->Kind(), QStringLiteral("circle"));
    EXPECT_THROW((void)circle.Cast<Plain>(instance), System::InvalidCastException);
    // A null instance converts to null and isn't an error.
    EXPECT_EQ(circle.Cast<IShape>(nullptr), nullptr);

    EXPECT_TRUE(circle.IsAssignableTo<IShape>());
    EXPECT_TRUE(Info<IShape>()->IsAssignableFrom(*Info<Elsewhere>()));
    EXPECT_FALSE(Info<IColoured>()->IsAssignableFrom(*Info<Square>()));
    // The subclass test covers the whole chain of bases, here two steps. It is strict and leaves
    // out interfaces, so the two checks at the end are false, although Circle is assignable to
    // IShape.
    EXPECT_TRUE(Info<SubIntBox>()->IsSubclassOf(*Info<Box<int>>()));
    EXPECT_FALSE(Info<Circle>()->IsSubclassOf(*Info<IShape>()));
    EXPECT_FALSE(Info<Circle>()->IsSubclassOf(*Info<Circle>()));
}

TEST_F(ReflectionMagicTest, DescriptionsAndRegistration)
{
    const TypeInfo& box = *Info<Box<int>>();
    EXPECT_EQ(box.FullName(), QStringLiteral("Lumivast.Common.Types.Tests.Box<int>"));
    EXPECT_EQ(box.Namespace(), QStringLiteral("Lumivast.Common.Types.Tests"));
    EXPECT_EQ(box.Name(), QStringLiteral("Box<int>"));
    EXPECT_EQ(Info<SubIntBox>()->BaseType(), Info<IntBox>());
    // Lists only the interfaces declared on the type itself; IShape, which comes from ShapeBase,
    // is missing.
    EXPECT_EQ(Info<Circle>()->Interfaces(), std::vector<const TypeInfo*>{Info<IColoured>()});
    EXPECT_EQ(&Info<Elsewhere>()->Module(), Plugin);
    EXPECT_TRUE(Info<IShape>()->IsInterface());
    EXPECT_TRUE(Info<AbstractShape>()->IsAbstract());
    // Being abstract doesn't make it an interface: it still counts as a class.
    EXPECT_TRUE(Info<AbstractShape>()->IsClass());
    EXPECT_TRUE(Info<std::optional<std::int32_t>>()->IsNullable());
    EXPECT_TRUE(Registry.FindGenericDefinition<Box>()->IsGenericTypeDefinition());

    // A module name can be used only once in a registry, and it can't be null.
    EXPECT_THROW(Registry.AddModule(QStringLiteral("App")), System::ArgumentException);
    EXPECT_THROW(Registry.AddModule(QString()), System::ArgumentNullException);
    ModuleInfo& other = Registry.AddModule(QStringLiteral("Other"));
    // A type belongs to one module: Circle is already in App, so a second module can't register
    // it.
    EXPECT_THROW(other.Add<Circle>(), System::ArgumentException);
    // Get throws for a type that was never registered, here the registry's own class.
    EXPECT_THROW((void)Registry.Get<TypeRegistry>(), System::ArgumentException);
}

} // namespace Lumivast::Common::Types::Tests
