#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Node;
}
class SelectLayer;
class Stage1;

namespace play {

// One step of the whole pack as a player takes it from a new install.
struct Step {
    enum class Kind {
        STAGE,           // the stage sid from its button on the map, through its story page, won
        BRANCH,          // at the won fork sid, its branch-th branch chosen
        BOOK,            // the collection book: a collected picture opened and shared, back to the map
        MUSIC,           // the settings' music switch flipped, back to the map
        TO_BE_CONTINUED, // the stage sid with nothing after it: the to-be-continued pop-up, and back
        RESTART,         // the application left and started again, a day later, on the same save
    };
    Kind kind;
    int sid = 0;
    int branch = 0;
};

// The whole pack, in the order it is played, and the same steps cut into roads at each restart.
const std::vector<Step>& wholePack();
std::vector<std::vector<Step>> roads();

// Where the player stands when the observer hears of it (sid: the stage, branch or fork of
// the step, 0 for none).
enum class Moment {
    NOTICE,          // the headphone notice, touchable
    OPENING,         // the opening animation
    TITLE,           // the title over the map
    MAP,             // the map settled at the end of a step, or after the way in
    STORY_PAGE,      // a stage's story page, before Enter
    SHOP,            // the shop, opened by Enter without hearts
    ENTERED,         // Enter taken: the stage's loading screen is up
    STAGE,           // the stage shown, before its first touch
    TUTORIAL,        // the stage's tutorial followed to its end
    WON,             // the stage won, before it leaves
    END_OF_STORY,    // an ending's end-of-story screen, before its tap
    FORK_CHOICE,     // a fork's choice, before the branch is tapped
    BOOK,            // the collection book
    PICTURE,         // a picture open in the book, shared
    SETTINGS,        // the settings, the music just switched
    RATING,          // the rating prompt the map shows after a win, before its answer
    TO_BE_CONTINUED, // the to-be-continued pop-up
};

// What the player did in the last stage.
struct Visit {
    bool tutorial = false; // its tutorial was shown and followed
    bool hints = false;    // the display's hints button was used
};

// How hearts that ran out on a story page came back.
struct HeartsBack {
    int sharedGifts = 0; // the shop's daily share gift
    int waits = 0;       // the application left in the background until some came back
};

// The application started on a resource root and a writable folder and played through the
// engine's input and clock alone. One a process: the game's managers live until the process ends.
class Playthrough {
public:
    static constexpr double DAY = 86400;
    // The wall clock at the first start of a new install.
    static constexpr double FIRST_START = 1.7e9;

    // A clock at start (wall seconds), English, a fixed random seed, the renderer drawing every
    // frame, a Java side that answers the app's names and the system share (kept for the player
    // to finish), and the application launched as the runner launches it. A new install empties
    // writable first.
    bool launch(const std::string& resourceRoot, const std::string& writable, double start, bool newInstall);
    // Launch logo, headphone notice, opening (skipped once it may be), loading screen, title,
    // and the map settled.
    bool wayIn();
    // The application goes to the background, as a player leaves it.
    void leave();

    bool step(const Step& step);
    bool playStage(int sid);
    bool chooseBranch(int fork, int branch);
    bool openBook();
    bool switchMusic();
    bool toBeContinued(int sid);

    // The map layer of the settled scene.
    static SelectLayer* map();
    // Told at each moment of the road (tests check there; screenshots are taken there).
    std::function<void(Moment, int sid)> observer;
    const Visit& lastVisit() const { return m_visit; }
    const HeartsBack& heartsBack() const { return m_heartsBack; }
    // System shares the Java side was asked for.
    int shares() const { return m_shares; }

private:
    bool settleMap();
    bool scrollIntoView(engine::Node* button);
    bool tapOnMap(int sid, bool fork);
    bool heartsForEnter(engine::Node* page);
    bool playInStage(int sid);
    bool followTutorial(Stage1* stage);
    bool useHints(Stage1* stage);
    bool dragPiecesHome(Stage1* stage);
    bool afterWin(int sid);
    bool shareGift(engine::Node* shop);

    void see(Moment moment, int sid = 0)
    {
        if (observer)
            observer(moment, sid);
    }

    Visit m_visit;
    HeartsBack m_heartsBack;
    int m_shares = 0;
    int m_pendingShares = 0;
};

} // namespace play
