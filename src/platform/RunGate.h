#pragma once

#include <QString>

#include <optional>

// Knows which command that changes the tracklist or the card is running, and refuses a second
// one that may not run beside it. Every command that changes the tracklist or the card enters
// the gate first, whatever starts it (button, menu, timer, drop). User-interface thread only.
//
// Which commands may run together:
//
//   kind        holds the gate while                          may start while the gate holds
//   ----------  --------------------------------------------  ------------------------------------
//   Append      it adds rows: add files, add a folder, drops,   a Background run, and nothing else;
//               "Copy to tracklist", "Restore"; adding to the    never beside another Append
//               media library, "Delete all dead links"
//   Exclusive   it runs: scan, read, reset, delete DB,          nothing
//               removing, moving, playlist and tag edits,
//               sorting playlists, queue processing
//   Background  the whole run, from its first step to its       nothing
//               very end (also after Abort or a failure):
//               the update run, a conversion
//
// Commands that change neither the tracklist nor the card do not enter the gate: the media
// library's "Clear" and sorting (which wait for the library's own runs instead), the deleted
// list's "Delete" and "Clear", and writing a queue file. The media library's adds and its
// dead-link search run on workers and hold the gate, so that no scan, add or "Copy to
// tracklist" starts inside them.
//
// The card-detection tick does nothing while any kind holds the gate. A command that starts
// another (queue processing ending with an update run) hands its ticket on to the new kind
// instead of being refused by itself.
class RunGate
{
public:
    enum class Kind { Append, Exclusive, Background };

    // Proof that a command holds the gate; leaving the gate happens when the ticket is released
    // or destroyed. Move-only.
    class Ticket
    {
    public:
        Ticket() = default;
        Ticket(Ticket &&other) noexcept;
        Ticket &operator=(Ticket &&other) noexcept;
        Ticket(const Ticket &) = delete;
        Ticket &operator=(const Ticket &) = delete;
        ~Ticket();

        bool valid() const { return gate_ != nullptr; }
        explicit operator bool() const { return valid(); }
        // The caption of the command holding this ticket; empty on an empty ticket.
        QString command() const;
        // Leaves the gate now.
        void release();
        // The holder turns into a command of another kind and name without leaving the gate,
        // for a command that starts another. Does nothing on an empty ticket.
        void handOn(Kind kind, const QString &command);

    private:
        friend class RunGate;
        Ticket(RunGate *gate, Kind kind);
        RunGate *gate_ = nullptr;
        Kind kind_ = Kind::Exclusive;
    };

    // Enters the gate for `command` (a caption the user knows it by); an empty ticket when a
    // running command does not allow it, and refusal() then names that command.
    Ticket enter(Kind kind, const QString &command);

    // Whether any command holds the gate.
    bool held() const { return background_ || exclusive_ || append_; }
    // How many commands hold the gate now: two while an Append runs beside another.
    int holderCount() const { return int(background_) + int(exclusive_) + int(append_); }
    // The caption of the running command that refused the last enter().
    QString refusal() const { return refusal_; }
    // The caption of the command holding the gate (the Background or Exclusive one before an
    // Append beside it); empty while the gate is free.
    QString holder() const;

private:
    void leave(Kind kind);
    void take(Kind kind, const QString &command);

    bool background_ = false;
    bool exclusive_ = false;
    bool append_ = false;
    QString backgroundCommand_;
    QString exclusiveCommand_;
    QString appendCommand_;
    QString refusal_;
};
