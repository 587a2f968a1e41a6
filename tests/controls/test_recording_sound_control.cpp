/*
 * Checks that controls made by one recording factory write to a single shared log, each command as
 * "name:command" in the order sent across controls, and that a control gives back its file name
 * unchanged.
 */
#include "RecordingSoundControl.h"

#include <gtest/gtest.h>

TEST(RecordingSoundControl, LogsEveryCommandOfEveryControlInOrder) {
    CallLog log;
    const SoundControlFactory make = recordingSoundControls(log);
    const auto sndNew = make("sndNew", ".\\New Question.wav");
    const auto sndPlay = make("sndPlay", ".\\Lets Play.wav");
    sndNew->setCommand("open");
    sndPlay->setCommand("open");
    sndNew->setCommand("prev");
    sndNew->setCommand("play");
    sndPlay->setCommand("close");
    EXPECT_EQ(log.lines, (std::vector<std::string>{"sndNew:open", "sndPlay:open", "sndNew:prev",
                                                   "sndNew:play", "sndPlay:close"}));
    EXPECT_EQ(sndPlay->FileName(), QString(".\\Lets Play.wav"));
}
