/*
 * Undoes the takeover of the screen on whichever way out comes first: the guard's destructor,
 * std::terminate or a fatal Qt message. Two flags steer it: Taken arms GiveBack, and either
 * GivenBack or a GiveBack that has run disarms it for good. The two process-wide handlers reach
 * the guard through one pointer kept here and then pass on to the handlers they replaced.
 */
#include "ScreenGuard.h"

#include "TakeoverJournal.h"

#include <QtGlobal>
#include <cstdlib>
#include <exception>

namespace {

// std::set_terminate and qInstallMessageHandler take plain functions, so the guard they
// give back through can only be reached from here: the guard that installed them, if any.
ScreenGuard* fatalErrorGuard = nullptr;
std::terminate_handler previousTerminate = nullptr;
QtMessageHandler previousMessageHandler = nullptr;

[[noreturn]] void giveBackAndTerminate() {
    if (fatalErrorGuard)
        fatalErrorGuard->GiveBack();
    if (previousTerminate)
        previousTerminate();
    std::abort();
}

void giveBackOnFatalMessage(QtMsgType type, const QMessageLogContext& context,
                            const QString& message) {
    if (type == QtFatalMsg && fatalErrorGuard)
        fatalErrorGuard->GiveBack();
    previousMessageHandler(type, context, message);
}

// Other code may have put its handlers on top, so each of ours is taken out only while it is the
// current one. Qt has no getter for its message handler, hence the swap and the possible swap
// back.
void removeFatalErrorHandler() {
    if (std::get_terminate() == giveBackAndTerminate)
        std::set_terminate(previousTerminate);
    const QtMessageHandler current = qInstallMessageHandler(previousMessageHandler);
    if (current != giveBackOnFatalMessage) // someone installed theirs since: keep it
        qInstallMessageHandler(current);
    fatalErrorGuard = nullptr;
}

} // namespace

ScreenGuard::ScreenGuard(ChangeRes& changeRes, ViewTaskBar& taskBar, CursorRoutines& cursor,
                         TakeoverJournal* journal)
    : changeRes_(changeRes), taskBar_(taskBar), cursor_(cursor), journal_(journal) {}

ScreenGuard::~ScreenGuard() {
    // The handlers go first, so that neither can reach a guard whose destruction has begun.
    if (fatalErrorGuard == this)
        removeFatalErrorHandler();
    GiveBack();
}

void ScreenGuard::Taken() {
    taken_ = true;
}

void ScreenGuard::GivenBack() {
    givenBack_ = true;
    if (journal_)
        journal_->GivenBack();
}

// The journal is not told here; only GivenBack reports to it.
void ScreenGuard::GiveBack() {
    if (!taken_ || givenBack_)
        return;
    givenBack_ = true; // first, so a failure while giving back cannot start it again
    cursor_.RestoreCursor();
    taskBar_.ShowTaskBar();
    if (changeRes_.SavedWidth != 0 && changeRes_.SavedHeight != 0)
        changeRes_.SetScreenRes(changeRes_.SavedWidth, changeRes_.SavedHeight, changeRes_.SavedBpp,
                                changeRes_.SavedFrequency);
}

void ScreenGuard::InstallFatalErrorHandler() {
    if (fatalErrorGuard == this)
        return;
    if (fatalErrorGuard)
        removeFatalErrorHandler();
    fatalErrorGuard = this;
    previousTerminate = std::set_terminate(giveBackAndTerminate);
    previousMessageHandler = qInstallMessageHandler(giveBackOnFatalMessage);
}
