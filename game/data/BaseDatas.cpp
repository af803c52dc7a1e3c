/*
 * Loads a JSON document from its save file at init and writes it back whole on each record() that
 * no batch holds. Reads go through member() and the typed readers, which turn absent or mistyped
 * values into defaults. A Batch raises a depth counter that makes record() only note the request,
 * and the outermost one does the write when it ends.
 */
#include "game/data/BaseDatas.h"

#include "engine/platform/Clock.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Log.h"
#include "game/data/EncryptUtil.h"
#include "game/data/SaveGuard.h"
#include "game/data/StringUtil.h"

#include <cmath>
#include <cstdint>

void BaseDatas::init()
{
    if (!EncryptUtil::isFileExistWritablePath(getFile()))
        return;
    const std::string path = EncryptUtil::fullPathForFilename(getFile(), false);
    const std::string text = StringUtil::dataToString(EncryptUtil::getFileData(path, true));
    Json::Value loaded;
    // Parsed into a separate value, so a damaged file leaves m_document as the constructor filled
    // it.
    if (!text.empty() && EncryptUtil::parseJson(text, loaded) && loaded.isObject()) {
        m_document = std::move(loaded);
        return;
    }
    // Keep the unreadable save for inspection; the next record() writes a fresh one.
    const auto seconds = static_cast<int64_t>(std::floor(engine::Clock::getInstance().nowSeconds()));
    const std::string aside = path + ".bad-" + std::to_string(seconds);
    const bool kept = engine::FileSystem::getInstance().renameFile(path, aside);
    engine::logLine("data", "unreadable save " + getFile() + (kept ? " kept as " + aside : " could not be kept"));
}

void BaseDatas::record()
{
    if (m_batchDepth > 0) {
        m_recordHeld = true;
        return;
    }
    std::string error;
    if (!EncryptUtil::writeJsonToFile(m_document, getFile(), true, &error))
        SaveGuard::reportWriteFailure(error);
}

BaseDatas::Batch::Batch(BaseDatas* store) : m_store(store)
{
    ++m_store->m_batchDepth;
}

BaseDatas::Batch::~Batch()
{
    // With nested batches, going from depth 2 to 1 still holds the write. Reaching 0 writes once,
    // or not at all when no record() was asked for.
    if (--m_store->m_batchDepth > 0 || !m_store->m_recordHeld)
        return;
    m_store->m_recordHeld = false;
    m_store->record();
}

int BaseDatas::readInt(const Json::Value& value, int defaultValue)
{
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

const Json::Value& BaseDatas::member(const std::string& name) const
{
    // Static because a reference to it is returned and must outlive the call.
    static const Json::Value absent;
    if (!m_document.isObject())
        return absent;
    // Unlike operator[], find() does not insert. It accepts only an object or null, hence the
    // check above.
    const Json::Value* found = m_document.find(name.data(), name.data() + name.size());
    return found ? *found : absent;
}

Json::Value& BaseDatas::objectMember(const std::string& name)
{
    // Indexing by name raises an error on an array or a number, so such a document is replaced and
    // its content dropped.
    if (!m_document.isObject())
        m_document = Json::Value(Json::objectValue);
    Json::Value& member = m_document[name];
    if (!member.isObject())
        member = Json::Value(Json::objectValue);
    return member;
}
