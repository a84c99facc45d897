#pragma once

#include <QCoro/QCoroTask>
#include <QObject>

namespace Lumivast::Plugins::Localisation::Framework {

//! The base of view models: a QObject that is initialised once before it is shown. Lives on the
//! GUI thread.
class ViewModelBase : public QObject
{
    Q_OBJECT

public:
    explicit ViewModelBase(QObject* parent = nullptr);

    [[nodiscard]] virtual QCoro::Task<void> Initialize();
};

} // namespace Lumivast::Plugins::Localisation::Framework
