#pragma once

#include "CallLog.h"
#include "DisplayMode.h"
#include "DisplaySettings.h"

#include <cstring>
#include <functional>
#include <string>
#include <vector>

// Display settings with a list of modes; records every call with the record as it came in
// and as it went out. Like the real routine it writes only some members of the record, and
// stamps dmPositionX with the mode number so that what a call left behind can be traced.
class FakeDisplaySettings final : public DisplaySettings {
public:
    struct EnumCall {
        bool deviceNameNull = false;
        int32_t modeNum = 0;
        DEVMODEA received{};
        DEVMODEA left{};
        int32_t result = 0;
    };
    struct ChangeCall {
        DEVMODEA record{};
        uint32_t flags = 0;
    };

    DisplayMode current;
    std::vector<DisplayMode> modes;
    ScreenTwips screen;
    int32_t foundResult = 1;   // returned for a mode that exists
    int32_t missingResult = 0; // returned past the end of the list
    uint32_t fieldsWritten = 0xFFFFFFFF;
    std::function<void(DEVMODEA&)> pastEndOfList; // what the call past the end leaves
    int32_t changeResult = DISP_CHANGE_SUCCESSFUL;

    std::vector<EnumCall> enumCalls;
    std::vector<ChangeCall> changeCalls;
    int screenCalls = 0;
    CallLog ownLog;
    CallLog* log = &ownLog;

    int32_t EnumDisplaySettingsA(const char* deviceName, int32_t modeNum, DEVMODEA& mode) override {
        EnumCall call{deviceName == nullptr, modeNum, mode, {}, 0};
        if (modeNum == ENUM_CURRENT_SETTINGS) {
            write(mode, current, modeNum);
            call.result = foundResult;
        } else if (modeNum >= 0 && std::size_t(modeNum) < modes.size()) {
            write(mode, modes[std::size_t(modeNum)], modeNum);
            call.result = foundResult;
        } else {
            if (pastEndOfList)
                pastEndOfList(mode);
            call.result = missingResult;
        }
        call.left = mode;
        enumCalls.push_back(call);
        log->add("EnumDisplaySettingsA(" + std::string(deviceName ? deviceName : "null") + ", " +
                 std::to_string(modeNum) + ")");
        return call.result;
    }

    int32_t ChangeDisplaySettingsA(DEVMODEA& mode, uint32_t flags) override {
        changeCalls.push_back({mode, flags});
        log->add("ChangeDisplaySettingsA(" + std::to_string(mode.dmPelsWidth) + "x" +
                 std::to_string(mode.dmPelsHeight) + " " + std::to_string(mode.dmBitsPerPel) +
                 " bpp " + std::to_string(mode.dmDisplayFrequency) + " Hz, " +
                 std::to_string(flags) + ")");
        return changeResult;
    }

    ScreenTwips Screen() override {
        ++screenCalls;
        log->add("Screen()");
        return screen;
    }

private:
    void write(DEVMODEA& record, const DisplayMode& mode, int32_t modeNum) const {
        record.dmSize = sizeof(DEVMODEA);
        record.dmFields = fieldsWritten;
        record.dmPelsWidth = mode.width;
        record.dmPelsHeight = mode.height;
        record.dmBitsPerPel = mode.bitsPerPixel;
        record.dmDisplayFrequency = mode.frequency;
        record.dmPositionX = modeNum;
    }
};

inline bool sameRecord(const DEVMODEA& a, const DEVMODEA& b) {
    return std::memcmp(&a, &b, sizeof(DEVMODEA)) == 0;
}

inline bool allZero(const DEVMODEA& record) {
    DEVMODEA zero;
    std::memset(&zero, 0, sizeof zero);
    return sameRecord(record, zero);
}
