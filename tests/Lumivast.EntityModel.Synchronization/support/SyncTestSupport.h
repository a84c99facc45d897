#pragma once

// Small fixtures of the engine's tests: a progress sink that records, a worker that records its
// runs, and a run parameter.

#include "Lumivast.ContentModel/Progress/IProgress.h"
#include "Lumivast.ContentModel/Progress/ProgressState.h"
#include "Lumivast.EntityModel.Synchronization/Implementations/TaskFunction/EntityWorker.h"
#include "Lumivast.EntityModel.Synchronization/Implementations/TaskFunction/IEntitySynchronisationBuilder.h"

#include <QStringList>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Lumivast::EntityModel::Synchronization::Testing {

//! Keeps every reported top-level step as (current, total).
class RecordingProgress final : public ContentModel::Progress::IProgress<ContentModel::Progress::ProgressState>
{
public:
    std::vector<std::pair<int, int>> Steps;
    void Report(const ContentModel::Progress::ProgressState& value) override
    {
        Steps.emplace_back(value.CurrentStep(), value.TotalSteps());
    }
};

//! A worker of a given direction that appends its name to a shared journal and may fail.
class JournalWorker final : public Implementations::TaskFunction::EntityWorker
{
public:
    JournalWorker(QString name, SynchronizationDirection direction, std::shared_ptr<QStringList> journal,
                  bool fails = false)
        : EntityWorker(direction)
        , _name(std::move(name))
        , _journal(std::move(journal))
        , _fails(fails)
    {
    }
    [[nodiscard]] QString Describe() const override { return _name; }

protected:
    QCoro::Task<void> ExecuteInternal(Implementations::TaskFunction::EntitySynchronizationParameterPtr,
                                      std::stop_token, ContentModel::Threading::ProgressSink progress) override
    {
        _journal->append(_name);
        progress->Report(ContentModel::Progress::ProgressState(1, 1));
        if (_fails)
            throw Common::System::InvalidOperationException(QStringLiteral("read failed"));
        co_return;
    }

private:
    QString _name;
    std::shared_ptr<QStringList> _journal;
    bool _fails;
};

inline SynchronizationParameterPtr MakeRunParameter(SynchronizationDirection direction = SynchronizationDirection::Both)
{
    return std::make_shared<SynchronizationParameter>(direction, SynchronizationParameter::EntityBuilderList());
}

} // namespace Lumivast::EntityModel::Synchronization::Testing
