#pragma once

#include <QString>

namespace Lumivast::EntityModel::Synchronization::EntityManagement {

//! The outcome of marking a create as sent (SentCreations::MarkIfPending): whether the row was
//! still a pending insertion and is marked, and what an earlier create of the row left.
struct CreationMark
{
    //! The row is stored as a pending insertion and is marked: its create is to be sent.
    bool Marked = false;
    //! A create was sent for the row before this one (its reply never came or was not stored),
    //! so the server may hold the row already.
    bool SentBefore = false;
    //! The fingerprint of the body of the row's first create, as the mark holds it (for a first
    //! create the one just given); empty when the mark comes from a build that kept none.
    QString FirstBodyHash;

    explicit operator bool() const noexcept { return Marked; }
};

} // namespace Lumivast::EntityModel::Synchronization::EntityManagement
