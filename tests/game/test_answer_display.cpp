/*
 * Checks how ShowAnswers spreads one right and three wrong answers over four boxes. A test scripts
 * the random draws, calls ShowAnswers and reads the result from the texts in the boxes. SetUp
 * writes the answers straight into slot 7 of the question store, so no table has to be created or
 * loaded.
 */
#include "GameFixture.h"
#include "RichTextBox.h"

#include <map>
#include <random>

namespace {

class AnswerDisplay : public GameFixture {
protected:
    void SetUp() override {
        StartGame();
        questions->CorrectText[7] = "right";
        for (int n = 0; n < 3; ++n)
            questions->WrongText[7][n] = QStringLiteral("alt%1").arg(n + 1);
        play().QuestionNo = 2;
    }

    QString Arrangement() const {
        QStringList texts;
        for (RichTextBox* box : main->txtAnswer)
            texts << box->Text();
        return texts.join(',');
    }
};

} // namespace

TEST_F(AnswerDisplay, WrongAnswersTakeFreeBoxesInTheirOrderRedrawingOnTakenOnes) {
    // Alt1 draws the taken box 2 and then box 0; Alt2 draws 2 again, then 1; Alt3 gets 3.
    random.script(Placement(2, {2, 0, 2, 1, 3}));
    play().ShowAnswers(7);
    EXPECT_EQ(play().CorrectSlot, 2);
    EXPECT_EQ(Arrangement(), "alt1,alt2,right,alt3");
    // One draw for the right answer, two each for the first two wrong ones and one for the last.
    // The last wrong answer costs a draw too, although a single box is left.
    EXPECT_EQ(random.drawsTaken, 6);
    EXPECT_EQ(random.seedings, 0);
    for (RichTextBox* box : main->txtAnswer)
        EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(ColumnPicture(2), 1);
    EXPECT_EQ(ColumnPicture(1), 0);
    EXPECT_EQ(ColumnPicture(3), 0);
}

TEST_F(AnswerDisplay, AllTwentyFourArrangementsComeOutAboutEquallyOften) {
    std::mt19937 engine(20261221);
    std::uniform_real_distribution<float> uniform(0.0f, 1.0f);
    // A question needs 1 + 4/3 + 4/2 + 4/1, or about 8.3 draws on average, so 2400 questions use
    // some 20000 and the script holds three times that.
    std::vector<float> draws(60000);
    for (float& u : draws)
        u = uniform(engine);
    random.script(draws);

    constexpr int Questions = 2400;
    std::map<QString, int> seen;
    std::array<int, 4> rightIn{};
    for (int i = 0; i < Questions; ++i) {
        play().ShowAnswers(7);
        ++seen[Arrangement()];
        ++rightIn[play().CorrectSlot];
    }
    ASSERT_EQ(seen.size(), 24u);
    for (const auto& [arrangement, count] : seen) {
        // The mean is 2400 / 24 = 100 with a standard deviation near 10, so both limits lie more
        // than four deviations out.
        EXPECT_GT(count, 55) << arrangement.toStdString();
        EXPECT_LT(count, 150) << arrangement.toStdString();
    }
    for (int count : rightIn)
        EXPECT_NEAR(count, Questions / 4, 90);
}

TEST_F(AnswerDisplay, AnswersNoLoadWroteLeaveTheirBoxesEmptyAndShown) {
    random.script(Placement(1, {0, 2, 3}));
    play().ShowAnswers(300);
    for (RichTextBox* box : main->txtAnswer) {
        EXPECT_TRUE(box->Text().isEmpty());
        EXPECT_TRUE(box->isVisible());
    }
}
