// A control's event: its own handler, or its array's with the element's index; copied, kept as a function
// and emptied as a function member would be.
#include "controls/event.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using platform::Event;

namespace {

TEST(ControlEvent, OwnHandlerArrayHandlerAndNone) {
    std::vector<std::string> calls;
    Event<int&> press;
    EXPECT_FALSE(press);
    int code = 65;
    press(code); // nothing to call
    press = [&](int& c) {
        calls.push_back("own " + std::to_string(c));
        c = 0;
    };
    ASSERT_TRUE(press);
    press(code);
    EXPECT_EQ(code, 0); // the handler's change reaches the caller

    std::function<void(int, int&)> arrayHandler;
    press.Route(&arrayHandler, 7);
    EXPECT_FALSE(press); // the array has no handler yet
    arrayHandler = [&](int index, int& c) {
        calls.push_back("array " + std::to_string(index) + " " + std::to_string(c));
    };
    EXPECT_TRUE(press);
    code = 66;
    press(code);

    Event<int&> copy = press;               // routed the same way
    std::function<void(int&)> kept = press; // a copy, kept as a function
    code = 67;
    copy(code);
    kept(code);
    press = nullptr;
    EXPECT_FALSE(press);
    press(code);
    EXPECT_TRUE(copy);
    EXPECT_EQ(calls, (std::vector<std::string>{"own 65", "array 7 66", "array 7 67", "array 7 67"}));
}

TEST(ControlEvent, CopiesKeepTheirOwnHandler) {
    int a = 0, b = 0;
    Event<> first;
    first = [&] { ++a; };
    Event<> second;
    second = first;
    first = [&] { ++b; };
    second();
    first();
    std::function<void()> empty;
    second = empty; // an empty function empties the event
    EXPECT_FALSE(second);
    second = first;
    second();
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
}

} // namespace
