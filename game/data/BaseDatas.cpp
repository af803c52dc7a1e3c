/*
 * Loads a store's JSON document at start and hands it to the background writer after changes.
 * Loading sorts the file into missing, unreadable, damaged or good, and turns to the copy only for
 * a damaged one. The document set by the constructor serves as defaults and stays in use when
 * nothing can be loaded. Writes pass through record(), which a living batch postpones and an
 * unreadable save turns off for the rest of the run.
 */
#include "game/data/BaseDatas.h"

#include "engine/platform/BackgroundFileWriter.h"
#include "engine/platform/Clock.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Log.h"
#include "game/data/EncryptUtil.h"
#include "game/data/SaveGuard.h"
#include "game/data/StringUtil.h"

#include <cmath>
#include <cstdint>

namespace {

constexpr const char* TAG = "data";

// Kept for inspection, and so that no write replaces it; "" when it cannot be moved.
std::string keepAside(const std::string& path)
{
    const auto seconds = static_cast<int64_t>(std::floor(engine::Clock::getInstance().nowSeconds()));
    const std::string aside = path + ".bad-" + std::to_string(seconds);
    return engine::FileSystem::getInstance().renameFile(path, aside) ? aside : std::string();
}

} // namespace

BaseDatas::Read BaseDatas::read(const std::string& path, Json::Value& out, std::string& why)
{
    switch (engine::FileSystem::getInstance().getFileState(path, &why)) {
    case engine::FileSystem::FileState::Missing:
        return Read::Missing;
    case engine::FileSystem::FileState::Unreadable:
        return Read::Unreadable;
    case engine::FileSystem::FileState::Readable:
        break;
    }
    const std::string text = StringUtil::dataToString(EncryptUtil::getFileData(path, true));
    if (text.empty()) {
        why = "it is empty or not in the saved form";
        return Read::Damaged;
    }
    if (!EncryptUtil::parseJson(text, out)) {
        why = "it does not parse";
        return Read::Damaged;
    }
    // Valid JSON such as [] or 3 gets this far but has no named members, so it counts as damaged.
    if (!out.isObject()) {
        why = "it holds no object";
        return Read::Damaged;
    }
    return Read::Good;
}

void BaseDatas::adopt(const Json::Value& defaults, Json::Value loaded)
{
    // Only members present with another type are replaced. One that the file lacks is not added,
    // so it later reads as absent and takes the reader's default.
    for (const std::string& name : defaults.getMemberNames()) {
        const Json::Value* found = loaded.find(name.data(), name.data() + name.size());
        if (found && found->type() != defaults[name].type()) {
            engine::logLine(TAG, getFile() + ": \"" + name + "\" is of the wrong type, read as missing");
            loaded[name] = defaults[name];
        }
    }
    m_document = std::move(loaded);
}

void BaseDatas::stopWriting(const std::string& path, const std::string& why)
{
    m_readOnly = true;
    engine::logLine(TAG, "cannot read save " + path + " (" + why + "): it is left as it is and nothing is saved");
    SaveGuard::reportUnreadable(why);
}

void BaseDatas::init()
{
    // Copied before loading, since adopt replaces m_document and needs the constructor's values to
    // compare with.
    const Json::Value defaults = m_document.isObject() ? m_document : Json::Value(Json::objectValue);
    const std::string path = EncryptUtil::fullPathForFilename(getFile(), false);
    Json::Value loaded;
    std::string why;
    switch (read(path, loaded, why)) {
    // With no file the constructor's document stays as it is, and the copy is not consulted.
    case Read::Missing:
        return;
    case Read::Good:
        adopt(defaults, std::move(loaded));
        return;
    case Read::Unreadable:
        stopWriting(path, why);
        return;
    case Read::Damaged:
        break;
    }
    const std::string copyPath = path + COPY_SUFFIX;
    Json::Value copy;
    std::string copyWhy;
    const Read copyRead = read(copyPath, copy, copyWhy);
    // Checked before the damaged file is moved, so that both files stay untouched when the copy
    // cannot be opened.
    if (copyRead == Read::Unreadable) {
        stopWriting(copyPath, copyWhy);
        return;
    }
    // Moved aside before record() below, whose write to the same path would replace the damaged
    // content.
    const std::string aside = keepAside(path);
    const std::string kept = aside.empty() ? "it could not be kept" : "kept as " + aside;
    if (copyRead == Read::Good) {
        engine::logLine(TAG, "damaged save " + path + " (" + why + ") restored from " + copyPath + "; " + kept);
        adopt(defaults, std::move(copy));
        SaveGuard::reportRestored(getKind(), aside);
        // Writes the restored document back to both paths, since the main file has just been moved
        // away.
        record();
        return;
    }
    engine::logLine(TAG, "damaged save " + path + " (" + why + ") and no good copy: starting anew; " + kept);
    SaveGuard::reportStartedAnew(getKind(), aside);
}

void BaseDatas::record()
{
    // Only notes that a write is due. The read-only check is made when the batch ends and calls
    // this again.
    if (m_batchDepth > 0) {
        m_recordHeld = true;
        return;
    }
    if (m_readOnly)
        return;
    const std::string path = EncryptUtil::fullPathForFilename(getFile(), false);
    // The text is encrypted here, so later changes to the document do not alter this write. The
    // callback captures nothing and so does not depend on the store's lifetime.
    engine::BackgroundFileWriter::getInstance().write(
        {path, path + COPY_SUFFIX}, EncryptUtil::encryptedJson(m_document), [](bool written, const std::string& error) {
            if (!written)
                SaveGuard::reportWriteFailure(error);
        });
}

BaseDatas::Batch::Batch(BaseDatas* store) : m_store(store)
{
    ++m_store->m_batchDepth;
}

BaseDatas::Batch::~Batch()
{
    // With two nested batches the inner end takes the depth from 2 to 1 and returns; the outer one
    // reaches 0 and writes, if a record was held.
    if (--m_store->m_batchDepth > 0 || !m_store->m_recordHeld)
        return;
    m_store->m_recordHeld = false;
    m_store->record();
}

int BaseDatas::readInt(const Json::Value& value, int defaultValue)
{
    // JsonCpp's isInt also accepts a whole real in int range: 2.0 reads as 2, while 2.5 gives the
    // default.
    return value.isInt() ? value.asInt() : defaultValue;
}

bool BaseDatas::readBool(const Json::Value& value, bool defaultValue)
{
    return value.isBool() ? value.asBool() : defaultValue;
}

double BaseDatas::readReal(const Json::Value& value, double defaultValue)
{
    return value.isNumeric() ? value.asDouble() : defaultValue;
}

bool BaseDatas::assign(Json::Value& slot, Json::Value value)
{
    if (slot.type() == value.type() && slot == value)
        return false;
    slot = std::move(value);
    return true;
}

const Json::Value& BaseDatas::member(const std::string& name) const
{
    // A static null, so the returned reference stays valid after the call.
    static const Json::Value absent;
    if (!m_document.isObject())
        return absent;
    const Json::Value* found = m_document.find(name.data(), name.data() + name.size());
    return found ? *found : absent;
}

Json::Value& BaseDatas::objectMember(const std::string& name)
{
    if (!m_document.isObject())
        m_document = Json::Value(Json::objectValue);
    // Indexing adds a null member when the name is absent, and the next step turns it into an
    // object.
    Json::Value& member = m_document[name];
    if (!member.isObject())
        member = Json::Value(Json::objectValue);
    return member;
}
