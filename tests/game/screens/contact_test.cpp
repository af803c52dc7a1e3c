#include "game/resources/TextMgr.h"
#include "game/screens/ConfirmContactUI.h"
#include "game/screens/ContactUI.h"
#include "game/services/MakerLinks.h"
#include "tests/game/screens/ScreensWorld.h"

namespace {

using screenstest::ScreensWorld;

// The timings these tests check, in seconds, written out: a changed timing in a screen fails here.
constexpr float CONFIRM_CONTACT_BUTTON_LOCK_SECONDS = 1.5f;
constexpr float CONFIRM_CONTACT_CALL_DELAY = 0.3f;
constexpr float CONTACT_CALL_DELAY = 0.3f;
constexpr float CONTACT_LEAVE_SECONDS = 1.0f;
constexpr float CONTACT_LINK_LOCK_SECONDS = 1.0f;

class ContactTest : public ScreensWorld {
protected:
    // "In" grows the panel from a third of its size: taps wait for it.
    static constexpr double IN_SECONDS = 20.0 / 60;

    // The contact panel over a locked map, as the settings panel adds it.
    ContactUI* openContact()
    {
        openQuietMap();
        map()->fadeAction(0.5f, true);
        ContactUI* contact = ContactUI::create(map());
        map()->addChild(contact, UIHelper::POPUP_Z);
        return contact;
    }
    ConfirmContactUI* openConfirm(ContactType type)
    {
        openQuietMap();
        map()->fadeAction(0.5f, true);
        ConfirmContactUI* confirm = ConfirmContactUI::create(map(), type);
        map()->addChild(confirm, UIHelper::POPUP_Z);
        return confirm;
    }
    template <class T>
    static std::vector<T*> onMap()
    {
        std::vector<T*> found;
        for (engine::Node* child : map()->getChildren())
            if (auto* t = dynamic_cast<T*>(child))
                found.push_back(t);
        return found;
    }
    static std::vector<engine::Node*> notices()
    {
        std::vector<engine::Node*> found;
        for (engine::Node* child : map()->getChildren())
            if (UIHelper::getChild(child, "NoweixinText"))
                found.push_back(child);
        return found;
    }
    static std::string noticeText(engine::Node* notice)
    {
        return static_cast<engine::Text*>(UIHelper::getChild(notice, "NoweixinText"))->getString();
    }
};

// Outside China the chat group is hidden and the two other buttons open the maker's pages:
// "WeixinBT" its social-network page 0.6 s after the press, the panel touchable again at
// 1.3 s; "WeiboBT" its Twitter page.
TEST_F(ContactTest, OtherLanguagesGetTheMakersPages)
{
    ContactUI* contact = openContact();
    advance(IN_SECONDS);
    EXPECT_FALSE(find(contact, "QQBT")->isVisible());
    EXPECT_EQ(static_cast<engine::Button*>(find(contact, "WeixinBT"))->getTitleText(), "Public account");
    test::TouchDriver::tapNode(find(contact, "WeixinBT"));
    advance(2 * CONTACT_CALL_DELAY - TICK);
    EXPECT_TRUE(m_openedUrls.empty());
    advance(2 * TICK);
    EXPECT_EQ(m_openedUrls, std::vector<std::string>{MakerLinks::facebookPage()});
    advance(CONTACT_CALL_DELAY + CONTACT_LINK_LOCK_SECONDS - 2 * CONTACT_CALL_DELAY - 3 * TICK);
    EXPECT_FALSE(contact->isCanTouch());
    advance(2 * TICK);
    EXPECT_TRUE(contact->isCanTouch()) << "at 1.3 s, before the button's own 1.5 s";

    m_openedUrls.clear();
    test::TouchDriver::tapNode(find(contact, "WeiboBT"));
    advance(CONTACT_CALL_DELAY + TICK);
    EXPECT_EQ(m_openedUrls, std::vector<std::string>{MakerLinks::twitterPage()});
    advance(2);
    EXPECT_EQ(onMap<ContactUI>().size(), 1u) << "links leave the panel in place";
    EXPECT_TRUE(onMap<ConfirmContactUI>().empty());
}

// On a Chinese device the public account and the chat group each ask for confirmation first;
// the microblog button opens the microblog page.
TEST_F(ContactTest, ChineseDevicesConfirmFirst)
{
    setLanguage(engine::LanguageType::Chinese);
    struct Case {
        const char* button;
        ContactType type;
        float leavesAt;
    };
    for (const Case c : {Case{"WeixinBT", CONTACT_WECHAT, CONTACT_CALL_DELAY + CONTACT_LEAVE_SECONDS},
                         Case{"QQBT", CONTACT_QQ, CONTACT_LEAVE_SECONDS}}) {
        SCOPED_TRACE(c.button);
        ContactUI* contact = openContact();
        advance(IN_SECONDS);
        EXPECT_TRUE(find(contact, "QQBT")->isVisible());
        test::TouchDriver::tapNode(find(contact, c.button));
        advance(c.leavesAt - TICK);
        EXPECT_TRUE(onMap<ConfirmContactUI>().empty());
        advance(2 * TICK);
        ASSERT_EQ(onMap<ConfirmContactUI>().size(), 1u);
        EXPECT_EQ(onMap<ConfirmContactUI>().front()->getContactType(), c.type);
        EXPECT_EQ(onMap<ConfirmContactUI>().front()->getLocalZOrder(), UIHelper::POPUP_Z);
        EXPECT_TRUE(onMap<ContactUI>().empty());
        EXPECT_TRUE(mapHandedOver());
    }
    ContactUI* contact = openContact();
    advance(IN_SECONDS);
    test::TouchDriver::tapNode(find(contact, "WeiboBT"));
    advance(CONTACT_CALL_DELAY + TICK);
    EXPECT_EQ(m_openedUrls, std::vector<std::string>{MakerLinks::weiboPage()});
}

// A confirmation the messaging app cannot take shows the notice over the map; the button
// tries again only once its 1.5 s lock is over, and may show a second notice. Each notice
// goes at the end of its run. An app that opens leaves only the panel.
TEST_F(ContactTest, AFailingConfirmShowsANoticeAndMayTryAgain)
{
    struct Case {
        ContactType type;
        std::string call;
        const char* title;
        const char* notice;
    };
    const Case cases[] = {
        {CONTACT_WECHAT, "followWecaht " + MakerLinks::publicAccount(), "Follow", "NOWEIXIN_TEXT"},
        {CONTACT_QQ, "addQQGroup " + MakerLinks::chatGroup(), "Join", "NOQQ_TEXT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        m_messaging.clear();
        m_messagingOpens = false;
        ConfirmContactUI* confirm = openConfirm(c.type);
        advance(IN_SECONDS);
        EXPECT_EQ(static_cast<engine::Button*>(find(confirm, "GoWeixinBT"))->getTitleText(), c.title);
        test::TouchDriver::tapNode(find(confirm, "GoWeixinBT"));
        advance(CONFIRM_CONTACT_CALL_DELAY - TICK);
        EXPECT_TRUE(m_messaging.empty());
        advance(2 * TICK);
        EXPECT_EQ(m_messaging, std::vector<std::string>{c.call});
        ASSERT_EQ(notices().size(), 1u);
        EXPECT_EQ(noticeText(notices().front()), TextMgr::VALUE(c.notice));

        advance(CONFIRM_CONTACT_BUTTON_LOCK_SECONDS - CONFIRM_CONTACT_CALL_DELAY - 4 * TICK);
        test::TouchDriver::tapNode(find(confirm, "GoWeixinBT"));
        advance(CONFIRM_CONTACT_CALL_DELAY + TICK);
        EXPECT_EQ(m_messaging.size(), 1u) << "pressed within the lock";
        test::TouchDriver::tapNode(find(confirm, "GoWeixinBT"));
        advance(CONFIRM_CONTACT_CALL_DELAY + TICK);
        EXPECT_EQ(m_messaging.size(), 2u);
        EXPECT_EQ(notices().size(), 2u);
        advance(2.2);
        EXPECT_TRUE(notices().empty()) << "each notice removes itself";
        EXPECT_EQ(onMap<ConfirmContactUI>().size(), 1u);
    }
    m_messagingOpens = true;
    m_messaging.clear();
    ConfirmContactUI* confirm = openConfirm(CONTACT_WECHAT);
    advance(IN_SECONDS);
    test::TouchDriver::tapNode(find(confirm, "GoWeixinBT"));
    advance(1);
    EXPECT_EQ(m_messaging.size(), 1u);
    EXPECT_TRUE(notices().empty());
    EXPECT_EQ(onMap<ConfirmContactUI>().size(), 1u);
}

// Back from either panel, by button or by the back key from the moment the panel is built,
// lands on a fresh settings panel 1 s later; the map stays faded and locked.
TEST_F(ContactTest, BackAlwaysLandsOnAFreshSettingsPanel)
{
    struct Case {
        bool confirm;
        bool key;
    };
    for (const Case c : {Case{false, false}, Case{false, true}, Case{true, false}, Case{true, true}}) {
        SCOPED_TRACE(testing::Message() << "confirm " << c.confirm << ", key " << c.key);
        engine::Node* panel = c.confirm ? static_cast<engine::Node*>(openConfirm(CONTACT_QQ)) : openContact();
        soundsPlayed();
        if (c.key) {
            test::TouchDriver::pressBack();
        } else {
            advance(IN_SECONDS);
            soundsPlayed();
            test::TouchDriver::tapNode(find(panel, "BackBT"));
        }
        EXPECT_EQ(countSound(soundsPlayed(), "click.wav"), 1);
        advance(CONTACT_LEAVE_SECONDS - TICK);
        EXPECT_TRUE(onMap<SetUI>().empty());
        advance(2 * TICK);
        ASSERT_EQ(onMap<SetUI>().size(), 1u);
        EXPECT_EQ(onMap<SetUI>().front()->getLocalZOrder(), UIHelper::POPUP_Z);
        EXPECT_TRUE(onMap<ContactUI>().empty());
        EXPECT_TRUE(onMap<ConfirmContactUI>().empty());
        EXPECT_TRUE(mapHandedOver());
    }
}

} // namespace
