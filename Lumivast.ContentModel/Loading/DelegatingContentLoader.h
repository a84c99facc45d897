#pragma once

#include "Lumivast.Common/System/ArgumentException.h"
#include "Lumivast.Common/System/Exceptions.h"
#include "Lumivast.ContentModel/Loading/BaseContentLoader.h"
#include "Lumivast.ContentModel/Loading/IContentLoaderDelegate.h"
#include "Lumivast.ContentModel/Loading/IErrorDescriptionBuilder.h"
#include "Lumivast.ContentModel/Loading/IMutableLoadStateInfo.h"

#include <memory>
#include <utility>

namespace Lumivast::ContentModel::Loading {

//! A content loader that leaves the loading, the content test and the failure descriptions to a
//! delegate; another description builder may take over the descriptions. The delegate must
//! outlive the loads.
template <typename T>
class DelegatingContentLoader : public BaseContentLoader<T>
{
public:
    //! ArgumentNullException("loaderDelegate") for a null delegate.
    explicit DelegatingContentLoader(std::shared_ptr<IContentLoaderDelegate<T>> loaderDelegate,
                                     std::shared_ptr<IMutableLoadStateInfo> loadStateInfo = nullptr)
        : BaseContentLoader<T>(std::move(loadStateInfo))
        , _delegate(std::move(loaderDelegate))
    {
        if (!_delegate)
            throw Common::System::ArgumentNullException(QStringLiteral("loaderDelegate"));
        _errorDescriptionBuilder = _delegate;
    }
    ~DelegatingContentLoader() override { this->Dispose(); }

    [[nodiscard]] const std::shared_ptr<IErrorDescriptionBuilder>& ErrorDescriptionBuilder() const noexcept
    {
        return _errorDescriptionBuilder;
    }
    void SetErrorDescriptionBuilder(std::shared_ptr<IErrorDescriptionBuilder> builder)
    {
        _errorDescriptionBuilder = std::move(builder);
    }

protected:
    [[nodiscard]] QCoro::Task<T> DoLoadContent(std::stop_token cancellationToken) override
    {
        return _delegate->DoLoadContent(std::move(cancellationToken));
    }
    [[nodiscard]] bool HasAnyContent(const T& content) override { return _delegate->HasAnyContent(content); }
    [[nodiscard]] ErrorDescriptionPointer ErrorDescriptionForException(const std::exception_ptr& exception,
                                                                       const QString& purpose) override
    {
        // Without a builder the description fails like any failing builder.
        if (!_errorDescriptionBuilder)
            throw Common::System::NullReferenceException();
        return _errorDescriptionBuilder->ErrorDescriptionForException(exception, purpose);
    }

private:
    std::shared_ptr<IContentLoaderDelegate<T>> _delegate;
    std::shared_ptr<IErrorDescriptionBuilder> _errorDescriptionBuilder;
};

} // namespace Lumivast::ContentModel::Loading
