/*
 * Checks how NotificationCenter delivers a post when observers are added, removed or released
 * while it is running. A post works through the entries present when it began, checks that each is
 * still registered when its turn comes, and retains the target during the call. The callbacks
 * append to a log or a list, so one comparison proves both who was called and in what order.
 */
#include "engine/core/AutoreleasePool.h"
#include "engine/platform/NotificationCenter.h"

#include <gtest/gtest.h>

namespace {

using engine::NotificationCenter;
using engine::Ref;
using engine::StringObject;

// Reports its own destruction through a flag owned by the test, since the object cannot be asked
// once it is gone.
class Target : public Ref {
public:
    explicit Target(bool* destroyed = nullptr) : m_destroyed(destroyed) {}
    ~Target() override
    {
        if (m_destroyed != nullptr) {
            *m_destroyed = true;
        }
    }

private:
    bool* m_destroyed;
};

class NotificationCenterTest : public ::testing::Test {
protected:
    // The center outlives the fixture, while its entries point at a, b and c and their callbacks
    // use the fixture's log. Targets that have no entries left are accepted too.
    void TearDown() override
    {
        for (Target* t : {&a, &b, &c}) {
            center.removeAllObservers(t);
        }
    }

    NotificationCenter& center = NotificationCenter::getInstance();
    Target a, b, c;
    std::vector<std::string> log;
};

TEST_F(NotificationCenterTest, DeliversInRegistrationOrderToMatchingNamesOnly)
{
    center.addObserver(
        &b, [this](Ref*) { log.push_back("b"); }, "N");
    center.addObserver(
        &a, [this](Ref*) { log.push_back("a"); }, "N");
    center.addObserver(
        &c, [this](Ref*) { log.push_back("c-other"); }, "OTHER");
    center.addObserver(
        &a, [this](Ref*) { log.push_back("a2"); }, "N");
    center.post("N");
    EXPECT_EQ(log, (std::vector<std::string>{"b", "a", "a2"}));
    EXPECT_EQ(center.observerCount("N"), 3u);

    // Drops both of a's entries for N, a and a2, while c's entry under another name stays.
    center.removeObserver(&a, "N");
    log.clear();
    center.post("N");
    center.post("NOBODY");
    EXPECT_EQ(log, (std::vector<std::string>{"b"}));
    EXPECT_EQ(center.observerCount("OTHER"), 1u);
}

TEST_F(NotificationCenterTest, PostWorksOverTheSnapshotTakenWhenItStarts)
{
    // a removes b (later in the list) and itself, and adds c: b is skipped, c waits for the
    // next post, and the observers after a's own entry still get this post.
    center.addObserver(
        &a,
        [this](Ref*) {
            log.push_back("a");
            center.removeAllObservers(&b);
            center.removeAllObservers(&a);
            center.addObserver(
                &c, [this](Ref*) { log.push_back("c"); }, "N");
        },
        "N");
    center.addObserver(
        &b, [this](Ref*) { log.push_back("b"); }, "N");
    center.addObserver(
        &c, [this](Ref*) { log.push_back("c-first"); }, "N");
    // The snapshot is a, b, c-first. By the time b's turn comes it is no longer registered, and
    // the new entry c is not in the snapshot.
    center.post("N");
    EXPECT_EQ(log, (std::vector<std::string>{"a", "c-first"}));

    log.clear();
    center.post("N");
    EXPECT_EQ(log, (std::vector<std::string>{"c-first", "c"}));
}

TEST_F(NotificationCenterTest, NestedPostsAndRemovalInsideThem)
{
    center.addObserver(
        &a,
        [this](Ref*) {
            log.push_back("outer-a");
            center.post("INNER");
        },
        "OUTER");
    center.addObserver(
        &b, [this](Ref*) { log.push_back("outer-b"); }, "OUTER");
    center.addObserver(
        &c,
        [this](Ref*) {
            log.push_back("inner-c");
            // The removal happens in the inner post while the outer one is still running, so the
            // outer post must notice it too before it reaches b.
            center.removeAllObservers(&b);
        },
        "INNER");
    center.post("OUTER");
    EXPECT_EQ(log, (std::vector<std::string>{"outer-a", "inner-c"}));
}

TEST_F(NotificationCenterTest, TargetIsRetainedForTheLengthOfItsCallback)
{
    bool destroyed = false;
    // Starts with one reference, held by this test and given up inside the callback.
    auto* target = new Target(&destroyed);
    bool aliveAfterRelease = false;
    center.addObserver(
        target,
        [&](Ref*) {
            center.removeAllObservers(target);
            target->release(); // the last outside reference goes inside the callback
            // The flag is tested first so that a destroyed target is not read. The one reference
            // left is the center's, and dropping it after the callback destroys the target before
            // post returns.
            aliveAfterRelease = !destroyed && target->getReferenceCount() == 1;
        },
        "N");
    center.post("N");
    EXPECT_TRUE(aliveAfterRelease);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(center.observerCount("N"), 0u);
}

TEST_F(NotificationCenterTest, ObjectIsNullOrAStringObject)
{
    std::vector<std::string> received;
    center.addObserver(
        &a,
        [&](Ref* object) {
            auto* text = dynamic_cast<StringObject*>(object);
            // The null test comes first because a failed cast also gives null, and the two cases
            // must be told apart.
            received.push_back(object == nullptr ? "<null>" : text != nullptr ? text->getString() : "<other>");
        },
        "N");
    StringObject* text = StringObject::create("Event1");
    center.post("N", text);
    center.post("N");
    center.post("N", &b);
    EXPECT_EQ(received, (std::vector<std::string>{"Event1", "<null>", "<other>"}));
    EXPECT_EQ(text->getReferenceCount(), 1u); // owned by the pool only
    EXPECT_TRUE(engine::AutoreleasePool::getInstance().contains(text));
    // Releases the pool's reference, the only one left, so text must not be used after this.
    engine::AutoreleasePool::getInstance().drain();
}

} // namespace
