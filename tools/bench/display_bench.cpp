// How long the audience waits at each question: the display work of one question (the question
// and its four answers formatted and fitted) beside the bare baseline of the same five texts put
// into plain QTextEdits of the same sizes and laid out once. Each round ends by running the
// events it posted (see RunPostedEvents). Prints the figures; fails nothing.
#include "FakeDesktop.h"
#include "Main.h"
#include "PlayMain.h"
#include "QuestionsAccess.h"
#include "RandomSource.h"
#include "RecordingSoundControl.h"
#include "frmDataAccess.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QTextEdit>
#include <benchmark/benchmark.h>

namespace {

struct Texts {
    QString question;
    QString answers[4];
};

QString Repeat(const QString& words, int length) {
    QString text;
    while (text.size() < length)
        text += words;
    text.truncate(length);
    return text;
}

Texts TypicalQuestion() {
    return {Repeat("Which of these rivers flows through the most countries on its way to the sea? ",
                   300),
            {"The Danube", "The Rhine", "The Volga", Repeat("The Amazon and all of its ", 60)}};
}

Texts LongQuestion() {
    return {Repeat("A long question that the presenter reads out slowly to the audience. ", 2000),
            {"The first answer", "The second answer", "The third answer", "The fourth answer"}};
}

// As the end-to-end suite's longest texts: question and answers of 40,000 characters each.
Texts HugeQuestion() {
    const QString text = Repeat("Forty thousand characters of text. ", 40000);
    return {text, {text + "!", text, text, text}};
}

// A game screen over fakes of the desktop, with the texts at record position 0.
class Screen {
public:
    explicit Screen(const Texts& texts) {
        desktop.StartAt({1024, 768, 32, 75});
        questions.QuestionText[0] = texts.question;
        questions.CorrectText[0] = texts.answers[0];
        for (int n = 0; n < 3; ++n)
            questions.WrongText[0][n] = texts.answers[n + 1];
        main.show();
        QApplication::processEvents();
        RestThePointerOnTheBoard();
        main.Play().QuestionNo = 1;
    }

    void ShowOneQuestion() {
        main.Play().ShowQuestion(0);
        main.Play().ShowAnswers(0);
    }

    // The presenter selects, locks and reveals answer A.
    void LockAndReveal() {
        main.Play().SelectAnswer(1);
        main.Play().SelectAnswer(5);
        main.Play().RevealAnswer();
    }

private:
    // On a screen with a pointer, it rests over the board, as it does in the game: Qt then asks
    // where the pointer is each time a box shows. Once the board has learnt that the pointer is
    // over it, every round finds the same.
    void RestThePointerOnTheBoard() {
        if (QGuiApplication::platformName() == QStringLiteral("offscreen"))
            return;
        QCursor::setPos(main.mapToGlobal(main.rect().center()));
        QElapsedTimer waited;
        waited.start();
        while (!main.underMouse() && waited.elapsed() < 2000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }

    FakeDesktop desktop;
    ClockRandomSource random;
    frmDataAccess dataAccess{QStringLiteral("/nonexistent/db1.mdb")};
    QuestionsAccess questions{dataAccess, random};
    GameServices services{desktop.changeRes,
                          desktop.viewTaskBar,
                          desktop.cursorRoutines,
                          dataAccess,
                          questions,
                          random,
                          recordingSoundControls(desktop.log)};
    Main main{services};
};

// The events that one round posted, run as the game's event loop runs them after a key: the
// queued ends of edit blocks, layout requests, the regions to repaint. The paint itself is
// left out, as in the baseline; left in the queue, the regions would pile up and make every
// later round slower.
void RunPostedEvents() {
    QCoreApplication::removePostedEvents(nullptr, QEvent::UpdateRequest);
    QCoreApplication::sendPostedEvents();
}

void ShowQuestion(benchmark::State& state, const Texts& texts) {
    Screen screen(texts);
    for (auto _ : state) {
        screen.ShowOneQuestion();
        RunPostedEvents();
    }
}

void ShowLockAndReveal(benchmark::State& state, const Texts& texts) {
    Screen screen(texts);
    for (auto _ : state) {
        screen.ShowOneQuestion();
        RunPostedEvents();
        screen.LockAndReveal();
        RunPostedEvents();
    }
}

void Baseline(benchmark::State& state, const Texts& texts) {
    const QSize sizes[] = {{802, 425}, {345, 153}, {361, 153}, {345, 153}, {361, 153}};
    std::vector<std::unique_ptr<QTextEdit>> edits;
    for (const QSize& size : sizes) {
        edits.push_back(std::make_unique<QTextEdit>());
        edits.back()->resize(size);
        edits.back()->show();
    }
    QApplication::processEvents();
    for (auto _ : state) {
        edits[0]->setPlainText(texts.question);
        for (int i = 0; i < 4; ++i)
            edits[i + 1]->setPlainText(texts.answers[i]);
        for (auto& edit : edits)
            benchmark::DoNotOptimize(edit->document()->documentLayout()->documentSize());
        RunPostedEvents();
    }
}

BENCHMARK_CAPTURE(ShowQuestion, typical, TypicalQuestion())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Baseline, typical, TypicalQuestion())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ShowQuestion, long_2000, LongQuestion())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Baseline, long_2000, LongQuestion())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ShowLockAndReveal, huge_40000, HugeQuestion())
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    std::puts(
        "Goals: the typical question within 3x its baseline and 1 ms; the 2,000-character one "
        "within 5x its baseline and one 75 Hz frame (13.3 ms); the 40,000-character one "
        "shown, locked and revealed within 1.5 s.");
    return 0;
}
