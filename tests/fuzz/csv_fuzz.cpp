// The table grammar: any bytes parse without a crash, every row carries the header, header
// cells are always readable, and a table that parsed cleanly reads back the same after being
// written out again in quoted form.
#include "game/data/Csv.h"
#include "tests/fuzz/FuzzWorkspace.h"

#include <algorithm>
#include <stdexcept>

namespace {

std::string quoted(const std::vector<Row>& rows)
{
    std::string out;
    for (const Row& row : rows) {
        const std::vector<std::string>& cells = row.getValues();
        for (std::size_t i = 0; i < cells.size(); ++i) {
            if (i > 0) {
                out += ',';
            }
            out += '"';
            for (char c : cells[i]) {
                out += c;
                if (c == '"') {
                    out += '"';
                }
            }
            out += '"';
        }
        out += "\r\n";
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Csv csv;
    csv.parse(fuzz::text(data, size));
    fuzz::check(csv.getText().size() == size, "the text is kept whole");

    const std::vector<std::string>& header = csv.getHeader();
    fuzz::check(csv.size() == 0 ? header.empty() : header == csv[0].getValues(), "row 0 is the header");
    // The first columns are enough to exercise lookups; all of them would make wide rows slow.
    const std::size_t columns = std::min<std::size_t>(header.size(), 32);
    for (const Row& row : csv.getRows()) {
        fuzz::check(row.getHeader() == header, "every row carries the header");
        fuzz::check(!row.getValues().empty(), "no row without cells");
        for (std::size_t i = 0; i < columns; ++i) {
            fuzz::check(row.hasColumn(header[i]), "header cells are columns");
            const std::string* cell = row.find(header[i]);
            const std::string& value = row[header[i]];
            fuzz::check(cell ? value == *cell : value.empty(), "a short row reads as empty text");
        }
    }
    try {
        (void)csv[static_cast<unsigned>(csv.size())];
        fuzz::check(false, "a row past the end throws");
    } catch (const std::out_of_range&) {
    }

    if (csv.getError().empty()) {
        Csv again;
        again.parse(quoted(csv.getRows()));
        fuzz::check(again.getError().empty(), "a written table parses");
        fuzz::check(again.size() == csv.size(), "a written table keeps its rows");
        for (std::size_t i = 0; i < csv.size(); ++i) {
            fuzz::check(again[static_cast<unsigned>(i)].getValues() == csv[static_cast<unsigned>(i)].getValues(),
                        "a written table keeps its cells");
        }
    }
    return 0;
}
