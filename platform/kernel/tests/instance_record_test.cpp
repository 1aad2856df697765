// Records programs keep through w16_instance_record: one per key and instance, destroyed
// newest first when the instance ends, and never reached once destroyed.
#include "kernel/instance.h"

#include <w16/kernel.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string>& destroyed() {
    static std::vector<std::string> names;
    return names;
}

struct First {
    std::string name = "first";
    ~First() { destroyed().push_back(name); }
};

// Made before First, so destroyed after it: asking for First then must make a new one
// rather than reach the destroyed record.
struct Older {
    ~Older() {
        destroyed().push_back("older");
        w16_instance_record<First>().name = "remade";
    }
};

} // namespace

TEST(InstanceRecords, OnePerKeyAndInstanceDestroyedNewestFirst) {
    destroyed().clear();
    {
        w16::Instance instance;
        w16_instance_record<Older>();
        First& a = w16_instance_record<First>();
        EXPECT_EQ(&a, &w16_instance_record<First>());
        {
            w16::Instance inner;
            EXPECT_NE(&a, &w16_instance_record<First>()) << "a new instance has records of its own";
        }
        destroyed().clear();
    }
    EXPECT_EQ(destroyed(), (std::vector<std::string>{"first", "older", "remade"}));
}

TEST(InstanceRecords, RefusesMissingArguments) {
    w16::Instance instance;
    static const char key = 0;
    EXPECT_EQ(w16_instance_record(
                  nullptr, [] { return static_cast<void*>(new int); },
                  [](void* p) { delete static_cast<int*>(p); }),
              nullptr);
    EXPECT_EQ(w16_instance_record(&key, nullptr, [](void*) {}), nullptr);
}
