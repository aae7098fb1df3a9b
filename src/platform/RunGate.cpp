/*
 * Tracks which kinds of command hold the gate, with one flag and one caption per kind. enter()
 * checks which kinds may coexist, then records the holder and returns a move-only Ticket.
 * Releasing, destroying or moving over that ticket calls leave() for its kind. handOn() swaps the
 * kind under one ticket without the gate ever standing empty.
 */
#include "platform/RunGate.h"

#include <utility>

RunGate::Ticket::Ticket(RunGate *gate, Kind kind)
    : gate_(gate)
    , kind_(kind)
{
}

// The source is left empty, so its destructor does not leave the gate a second time.
RunGate::Ticket::Ticket(Ticket &&other) noexcept
    : gate_(std::exchange(other.gate_, nullptr))
    , kind_(other.kind_)
{
}

RunGate::Ticket &RunGate::Ticket::operator=(Ticket &&other) noexcept
{
    // Without this guard, a self-move would leave the gate and then keep an empty ticket.
    if (this != &other) {
        release();
        gate_ = std::exchange(other.gate_, nullptr);
        kind_ = other.kind_;
    }
    return *this;
}

RunGate::Ticket::~Ticket()
{
    release();
}

QString RunGate::Ticket::command() const
{
    if (!gate_)
        return {};
    switch (kind_) {
    case Kind::Append:
        return gate_->appendCommand_;
    case Kind::Exclusive:
        return gate_->exclusiveCommand_;
    case Kind::Background:
        return gate_->backgroundCommand_;
    }
    return {};
}

void RunGate::Ticket::release()
{
    // Clearing gate_ first makes a second release(), or the destructor after it, do nothing.
    if (RunGate *gate = std::exchange(gate_, nullptr))
        gate->leave(kind_);
}

void RunGate::Ticket::handOn(Kind kind, const QString &command)
{
    if (!gate_)
        return;
    // Leaving before taking matters when both kinds are the same, since taking first would be
    // undone by the clear.
    gate_->leave(kind_);
    gate_->take(kind, command);
    kind_ = kind;
}

RunGate::Ticket RunGate::enter(Kind kind, const QString &command)
{
    bool allowed = false;
    switch (kind) {
    case Kind::Append:
        // Rows may be appended beside a background run (its workers address rows by identity),
        // never during a scan or another command, and never by two commands at once.
        allowed = !exclusive_ && !append_;
        break;
    case Kind::Exclusive:
    case Kind::Background:
        allowed = !held();
        break;
    }
    if (!allowed) {
        // An Append holder is named before the others, so an Exclusive refused during a Background
        // run with an Append beside it names the Append.
        refusal_ = append_ ? appendCommand_ : holder();
        return {};
    }
    take(kind, command);
    return Ticket(this, kind);
}

QString RunGate::holder() const
{
    // Background is checked before Exclusive, and Append comes last.
    if (background_)
        return backgroundCommand_;
    if (exclusive_)
        return exclusiveCommand_;
    return append_ ? appendCommand_ : QString();
}

void RunGate::take(Kind kind, const QString &command)
{
    switch (kind) {
    case Kind::Append:
        append_ = true;
        appendCommand_ = command;
        break;
    case Kind::Exclusive:
        exclusive_ = true;
        exclusiveCommand_ = command;
        break;
    case Kind::Background:
        background_ = true;
        backgroundCommand_ = command;
        break;
    }
}

void RunGate::leave(Kind kind)
{
    switch (kind) {
    case Kind::Append:
        append_ = false;
        appendCommand_.clear();
        break;
    case Kind::Exclusive:
        exclusive_ = false;
        exclusiveCommand_.clear();
        break;
    case Kind::Background:
        background_ = false;
        backgroundCommand_.clear();
        break;
    }
}
