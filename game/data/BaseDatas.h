#pragma once

#include <json/json.h>

#include <string>

// A save store: one JSON document in an encrypted file of the writable path, rewritten whole
// after every change.
class BaseDatas {
public:
    // Replaces the document by the file's content when the file holds a JSON object. A file
    // that is empty, damaged or not an object is renamed aside ("<file>.bad-<seconds>") and the
    // store starts as the constructor left it.
    virtual void init();
    virtual std::string getFile() = 0;

    // Writes the whole document, styled and encrypted; held back while a Batch lives. A write
    // that fails keeps the change in memory and tells the player (once per run).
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

    // Value readers: a member that is absent, null or of another type reads as its default.
    static int readInt(const Json::Value& value, int defaultValue);
    static bool readBool(const Json::Value& value, bool defaultValue);
    static double readReal(const Json::Value& value, double defaultValue);
    // The document's member, or null when absent (never adds it).
    const Json::Value& member(const std::string& name) const;
    // The member under name, made an object first when it is anything else, so that a damaged
    // document never makes a write fail.
    Json::Value& objectMember(const std::string& name);

    Json::Value m_document;

private:
    int m_batchDepth = 0;
    bool m_recordHeld = false;
};
