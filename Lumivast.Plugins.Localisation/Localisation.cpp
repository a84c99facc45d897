/*
 * Keeps the process-wide general namespace in one slot behind a mutex, so that reading it and
 * replacing it may happen on different threads, and lists the modules for the value converter
 * lookup.
 */
#include "Lumivast.Plugins.Localisation/Localisation.h"

#include <mutex>

namespace Lumivast::Plugins::Localisation {

namespace {

struct GeneralNamespaceSlot
{
    std::mutex lock;
    QString value = QStringLiteral("Lumivast");
};

GeneralNamespaceSlot& Slot()
{
    // A function-local static: made on the first call, thread-safely, even during static
    // initialisation elsewhere.
    static GeneralNamespaceSlot slot;
    return slot;
}

} // namespace

QString Localisation::GeneralNamespace()
{
    auto& slot = Slot();
    std::lock_guard guard(slot.lock);
    return slot.value;
}

void Localisation::SetGeneralNamespace(QString generalNamespace)
{
    auto& slot = Slot();
    std::lock_guard guard(slot.lock);
    slot.value = std::move(generalNamespace);
}

void Localisation::AddValueConverterAssemblies(QStringList& assemblies)
{
    assemblies.append(QStringLiteral("Lumivast.Plugins.Localisation.Framework"));
    assemblies.append(QStringLiteral("Lumivast.Plugins.Localisation"));
}

} // namespace Lumivast::Plugins::Localisation
