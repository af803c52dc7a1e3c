#pragma once

#include <json/json.h>

#include <string>

// A save store: one JSON document in an encrypted file of the writable path, rewritten whole
// after every change, with a copy of the last good save beside it ("<file>.bak").
class BaseDatas {
public:
    // Replaces the document by the file's content when the file holds a JSON object; members
    // that the constructor set and that the file holds with another type are read as missing
    // (the constructor's value stays). A file that is empty, damaged or not an object is
    // renamed aside ("<file>.bad-<seconds>") and the copy is read in its place; the player is
    // told what was restored, or that the store starts anew, and where the damaged file was
    // kept. A file that is there but cannot be opened (permissions) is left as it is: the player
    // is told the saves cannot be read, and this store writes nothing in this run.
    virtual void init();
    virtual std::string getFile() = 0;

    static constexpr const char* COPY_SUFFIX = ".bak";

    // Hands the whole document, styled and encrypted, to the background writer, which writes
    // the file and then its copy, each atomically; held back while a Batch lives. A write that
    // fails keeps the change in memory and tells the player (once per run); the next change
    // writes again.
    void record();

    // The changes made while it lives reach the file together, in one write, when the outermost
    // batch ends: a process killed meanwhile leaves the file as it was before them.
    class Batch {
    public:
        explicit Batch(BaseDatas* store);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        BaseDatas* m_store;
    };

protected:
    BaseDatas() = default;
    ~BaseDatas() = default;

    // What the player is told about: "PROGRESS" or "INVENTORY" (the ends of its text ids).
    virtual const char* getKind() const = 0;

    // Value readers: a member that is absent, null or of another type reads as its default.
    static int readInt(const Json::Value& value, int defaultValue);
    static bool readBool(const Json::Value& value, bool defaultValue);
    static double readReal(const Json::Value& value, double defaultValue);
    // Gives slot the value; false, and nothing changed, when it holds it already (same type).
    static bool assign(Json::Value& slot, Json::Value value);
    // The document's member, or null when absent (never adds it).
    const Json::Value& member(const std::string& name) const;
    // The member under name, made an object first when it is anything else, so that a damaged
    // document never makes a write fail.
    Json::Value& objectMember(const std::string& name);

    Json::Value m_document;

private:
    enum class Read { Missing, Unreadable, Damaged, Good };
    // why: the reason for Unreadable and Damaged.
    static Read read(const std::string& path, Json::Value& out, std::string& why);
    void adopt(const Json::Value& defaults, Json::Value loaded);
    void stopWriting(const std::string& path, const std::string& why);

    int m_batchDepth = 0;
    bool m_recordHeld = false;
    bool m_readOnly = false;
};
