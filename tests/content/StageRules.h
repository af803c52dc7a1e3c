#pragma once

#include <string>
#include <vector>

// The colour rules of stage play, written from the game's rules so that the pack's stages can
// be checked without the stage itself: regions by listed adjacency, moves with mixing,
// exchange marks and the dye prop, the win and the per-part loss.

struct ColourRow {
    std::string id;
    bool primary = false;
    std::string member1, member2;
};

class ColourRules {
public:
    explicit ColourRules(std::vector<ColourRow> rows) : m_rows(std::move(rows)) {}

    bool isPrimary(const std::string& id) const;
    // The last non-primary row listing the pair in either order; "" when none does.
    std::string mix(const std::string& a, const std::string& b) const;
    // What a block of colour block becomes when dyed with dye.
    std::string dyeColour(const std::string& dye, const std::string& block) const;

private:
    std::vector<ColourRow> m_rows;
};

struct PieceRow {
    std::string id;
    std::string colour;
    std::vector<std::string> adjacents;
    bool exchange = false;
    int part = 0;
};

class Picture {
public:
    Picture(std::vector<PieceRow> rows, int parts, const ColourRules& rules);

    // Index of the block with that ID, or -1.
    int find(const std::string& id) const;
    const std::string& colour(int block) const { return m_colours[block]; }
    bool exchange(int block) const { return m_marks[block]; }
    int part(int block) const { return m_rows[block].part; }
    std::size_t size() const { return m_rows.size(); }

    // The depth-first region of block: its colour, followed through the lists as listed.
    std::vector<int> region(int block) const;

    // One move: lift's region dropped on tap's region. False, and nothing changed, for a move
    // the stage refuses (same colour; another part unless dyeProp).
    bool move(int lift, int tap, bool dyeProp = false);

    bool isWon() const;
    // Every part of one colour while the picture is not: lost at once.
    bool isLostByParts() const;
    // Distinct colours of the picture.
    std::size_t colourCount() const;
    std::string key() const;

private:
    void spreadMarks(int block);

    std::vector<PieceRow> m_rows;
    std::vector<std::vector<int>> m_neighbours;
    int m_parts;
    const ColourRules* m_rules;
    std::vector<std::string> m_colours;
    std::vector<bool> m_marks;
};

// Whether ordinary moves (no props) win the picture within maxMoves, searched depth first with
// the most promising moves first.
bool canWinWithin(const Picture& start, int maxMoves);
