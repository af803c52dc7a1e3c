/*
 * Shows a small window with a path field and two buttons that rewrite the named file, encrypted or
 * decrypted. A button's release passes the field's current text to encryptFile or decryptFile.
 * Both check the path, read the whole file through EncryptUtil and hand the bytes to replaceWith,
 * which writes them back to the same path. Problems with the path or the data end in a log line,
 * not on the screen.
 */
#include "game/tools/EncryptUI.h"

#include "engine/platform/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/GLView.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/EditBox.h"
#include "game/data/EncryptUtil.h"
#include "game/ui/Initialised.h"

#include <filesystem>
#include <new>

namespace {

constexpr const char* TAG = "EncryptUI";
constexpr const char* FIELD_PICTURE = "white_block_round.png";
constexpr int FIELD_Z = 2;
constexpr float BUTTON_WIDTH = 160;
constexpr float BUTTON_HEIGHT = 50;
constexpr float BUTTON_FONT_SIZE = 20;

// The error_code overload reports failure without throwing. A path that does not exist is not a
// directory, so it passes here; the empty data it yields is stopped in replaceWith.
bool isFilePath(const std::string& path)
{
    std::error_code error;
    return !path.empty() && !std::filesystem::is_directory(path, error);
}

void replaceWith(const engine::Data& data, const std::string& path, bool encrypt)
{
    // This check has to come before the write, since writing null data would replace the file's
    // content with nothing.
    if (data.isNull()) {
        ENGINE_LOG(TAG, "nothing to write for %s", path.c_str());
        return;
    }
    EncryptUtil::writeToFile(data, path, encrypt);
}

// The buttons' work on the field's path. Nothing is written when the path is empty, names a
// folder, or gives no bytes (a missing file; for decrypt also one not in the encrypted form,
// which would otherwise be emptied). The file is replaced whole or not at all.
void encryptFile(const std::string& path)
{
    if (!isFilePath(path)) {
        ENGINE_LOG(TAG, "not a file: \"%s\"", path.c_str());
        return;
    }
    // The two flags mirror those in decryptFile: here the bytes are read as they are and written
    // encrypted, there they are read decrypted and written as they are.
    replaceWith(EncryptUtil::getFileData(path, false), path, true);
}

void decryptFile(const std::string& path)
{
    if (!isFilePath(path)) {
        ENGINE_LOG(TAG, "not a file: \"%s\"", path.c_str());
        return;
    }
    replaceWith(EncryptUtil::getFileData(path, true), path, false);
}

engine::Button* makeButton(const char* title, float x, float y)
{
    engine::Button* button = engine::Button::create(FIELD_PICTURE);
    // Nine-slice scaling lets the picture stretch to the button's size without distorting its
    // round corners.
    button->setScale9Enabled(true);
    button->setContentSize(engine::Size(BUTTON_WIDTH, BUTTON_HEIGHT));
    button->setPosition(engine::Vec2(x, y));
    button->setTitleText(title);
    button->setTitleFontSize(BUTTON_FONT_SIZE);
    button->setTitleColor(engine::Color3B::RED);
    return button;
}

} // namespace

engine::Size getFrameSize()
{
    return engine::Size(600, 300);
}

engine::Scene* EncryptUI::createScene()
{
    // A failed allocation gives null instead of throwing, and initialised and sceneHolding pass
    // that case on.
    return sceneHolding(initialised(new (std::nothrow) EncryptUI()));
}

bool EncryptUI::init()
{
    if (!Layer::init()) {
        return false;
    }
    const engine::Size frame = getFrameSize();
    // The window takes the tool's size before initUI places anything. Without a view the resize is
    // skipped and the layout still uses the same numbers.
    if (engine::GLView* view = engine::Director::getInstance().getOpenGLView()) {
        view->setFrameSize(frame.width, frame.height);
    }
    addChild(engine::LayerColor::create(engine::Color4B::GRAY));
    initUI();
    return true;
}

void EncryptUI::initUI()
{
    const engine::Size frame = getFrameSize();
    const float w = frame.width;
    const float h = frame.height;

    // Positions are fractions of the frame. At 600x300 the field is 600x60 around (300, 240), and
    // the buttons sit at (150, 48) and (450, 48).
    engine::EditBox* field = engine::EditBox::create(engine::Size(w, 0.2f * h), FIELD_PICTURE);
    field->setPosition(engine::Vec2(0.5f * w, 0.8f * h));
    field->setPlaceHolder("目标路径");
    field->setPlaceholderFontColor(engine::Color3B::GRAY);
    field->setFontColor(engine::Color3B::GRAY);
    addChild(field, FIELD_Z);

    // The field is a child of this layer, so it lives as long as the buttons that read it.
    engine::Button* encrypt = makeButton("加密", 0.25f * w, 0.16f * h);
    encrypt->addTouchEventListener([field](engine::Ref*, engine::Widget::TouchEventType type) {
        // Acts on release only, so one tap rewrites the file once; the path is read at that
        // moment, not when the button is made.
        if (type == engine::Widget::TouchEventType::ENDED) {
            encryptFile(field->getText());
        }
    });
    addChild(encrypt);

    engine::Button* decrypt = makeButton("解密", 0.75f * w, 0.16f * h);
    decrypt->addTouchEventListener([field](engine::Ref*, engine::Widget::TouchEventType type) {
        if (type == engine::Widget::TouchEventType::ENDED) {
            decryptFile(field->getText());
        }
    });
    addChild(decrypt);
}
