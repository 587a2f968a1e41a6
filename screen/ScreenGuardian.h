#pragma once

#include "TakeoverJournal.h"

#include <string>

// The game's side of its guardian: a small process of the game's own that outlives it, holds
// an X connection of its own and the display's claim, hears what the game takes before it is
// taken, and gives it back when the game ends without saying that it gave it back itself (a
// crash, SIGKILL, a lost X connection). It never outlives the X server.
class ScreenGuardian final : public TakeoverJournal {
public:
    // Starts the guardian as a copy of this process. Call it before the program starts any
    // thread (before the QApplication is made). Should that fail, the result is a guardian
    // that watches nothing.
    static ScreenGuardian Start();
    // The game's end of a socket pair whose other end a guardian serves.
    explicit ScreenGuardian(int socket) : socket_(socket) {}
    ScreenGuardian(ScreenGuardian&& other) noexcept;
    ScreenGuardian& operator=(ScreenGuardian&&) = delete;
    // Closes the game's end: a guardian still serving gives back what is taken.
    ~ScreenGuardian() override;

    enum class Claim {
        Claimed,   // the guardian holds the display for this game
        Busy,      // another game runs on the display
        NoGuardian // there is no guardian to hold it
    };
    Claim ClaimDisplay(const std::string& displayName);

    void ModeChanging(const PrimaryLayout& before, const PrimaryLayout& after) override;
    void PanelsHiding(const std::vector<XWindow>& panels) override;
    // Waits until the guardian has let go of the display (a few seconds at most), so that a
    // game started right after this one ends finds the display free.
    void GivenBack() override;

private:
    int socket_ = -1;
};
