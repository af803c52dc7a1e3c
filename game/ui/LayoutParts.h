#pragma once

#include <string>

namespace engine {
class Node;
}

// The named nodes of a loaded layout, for a screen that must go on without what a missing or
// damaged file lacks. Each piece it lacks is logged once per process with the file's name and
// looked up as null, for the caller to leave alone:
//
//     const LayoutParts parts(layout, "guide_step.csb");
//     if (auto* text = parts.get<engine::Text>("GuideText"))
//         text->setString(words);
class LayoutParts {
public:
    // root may be null (the file did not load): that is logged once, and every part is null.
    LayoutParts(engine::Node* root, std::string file);

    engine::Node* root() const { return m_root; }
    const std::string& file() const { return m_file; }

    // The first descendant named name (UIHelper::getChild) that is a T; null, logged once, when
    // there is none or it is of another kind.
    template <class T = engine::Node>
    T* get(const std::string& name) const
    {
        engine::Node* node = find(name);
        T* part = dynamic_cast<T*>(node);
        if (!part && m_root)
            missing(node ? "\"" + name + "\" is not the kind of node it must be" : "no node \"" + name + "\"");
        return part;
    }
    // Anything else the layout's pieces should bring (a node's picture, say): value as given,
    // logged once as what when it is null.
    template <class T>
    T* need(T* value, const std::string& what) const
    {
        if (!value && m_root)
            missing(what);
        return value;
    }

    // What is logged for a layout file that does not load.
    static constexpr const char* MISSING_FILE = "the file is missing or damaged: its screen goes on without it";

    // One line for what file lacks, the first time only.
    static void reportMissing(const std::string& file, const std::string& what);

private:
    engine::Node* find(const std::string& name) const;
    void missing(const std::string& what) const { reportMissing(m_file, what); }

    engine::Node* m_root;
    std::string m_file;
};
