/*
 * Takes the share picture with the pause or fail screen hidden, and undoes the change in the save
 * callback before the share sheet opens.
 */
#include "game/stage/StageShot.h"

#include "game/resources/TextMgr.h"
#include "game/services/MakerLinks.h"
#include "game/services/Share.h"
#include "game/stage/Stage.h"
#include "game/ui/Retained.h"

#include <string>

void StageShot::share(BaseLayer* screen, bool& touchFlag, Stage* stage, int messageNumber)
{
    screen->setVisible(false);
    auto picture = retainShared(stage->getCsbNode());
    if (picture) {
        // A fade still running on the picture would go on changing the opacity set in the next
        // line.
        picture->stopAllActions();
        picture->setOpacity(255);
    }
    screen->setTouch(touchFlag, false, true, TOUCH_LOCK_SECONDS);
    const std::string title = TextMgr::VALUE("TID_APP_NAME");
    const std::string message = TextMgr::VALUE("SHARE_OTHER_TEXT" + std::to_string(messageNumber));
    // The callback can run after this function returns, so it holds its own references to the
    // screen and the picture.
    auto heldScreen = retainShared(screen);
    BaseUI::saveToFile(stage, FILE_NAME,
                       [heldScreen, picture, title, message](engine::RenderTexture*, const std::string&) {
                           heldScreen->setVisible(true);
                           if (picture)
                               picture->setOpacity(0);
                           __Share::systemShare(title, message, MakerLinks::shareLink(), FILE_NAME);
                       });
}
