/*
 * Boils the lists of runs down to win rates, means, body type counts and histograms, and prints
 * them as a CSV table and an HTML page. Both writers go through the levels in the order of the
 * request and look each one up in the results; a level without results has no CSV row and no
 * section of its own, but keeps its row of dashes in the page's first table. The index of a skill
 * ties everything together: it is the key in the results, the place in request.skills and the
 * choice of colour. The helpers accept empty lists, since a job may end without a run.
 */
#include "apps/calorie-dash-tool/balance_report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace tool {

namespace {
const char* kSkillColours[] = {"#e4572e", "#f3a712", "#2e86ab", "#4caf50", "#7b2d8e", "#555555"};
// The axis of FailChart has a label at every third bin edge, so the number must stay a multiple of
// 3 for the last label to fall on the end of the track.
constexpr int kFailBins = 12;

// Starts over when the colours run out: with six of them, the seventh skill looks like the first.
const char* Colour(size_t skill) {
    return kSkillColours[skill % (sizeof(kSkillColours) / sizeof(kSkillColours[0]))];
}

// The format must take exactly one double. Longer results are cut to 63 characters.
std::string Format(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof(text), format, value);
    return text;
}

int Wins(const std::vector<BalanceRun>& runs) {
    return static_cast<int>(std::count_if(runs.begin(), runs.end(), [](auto& r) { return r.won; }));
}

// An empty list gives 0, the same as a list without a win, so a caller that must tell them apart
// has to check for empty first, as the page's first table does.
double WinRate(const std::vector<BalanceRun>& runs) {
    return runs.empty() ? 0.0 : static_cast<double>(Wins(runs)) / runs.size();
}

// Averages whatever number value picks from a run, be it an int or a double. An empty list gives 0
// instead of a division by zero.
template <class Value>
double Mean(const std::vector<BalanceRun>& runs, Value value) {
    if (runs.empty()) return 0.0;
    double sum = 0.0;
    for (const BalanceRun& r : runs)
        sum += value(r);
    return sum / runs.size();
}

// "Fat 12, VeryFat 3": the body types the won runs reached the finish with,
// commonest first; "-" when none was won.
std::string BodyTypes(const std::vector<BalanceRun>& runs) {
    // The map holds the types in alphabetical order and the stable sort keeps that order among
    // equal counts, so the same runs give the same text: Slim 3, Fat 3 and VeryFat 5 become
    // "VeryFat 5, Fat 3, Slim 3".
    std::map<std::string, int> counts;
    for (const BalanceRun& r : runs)
        if (r.won) counts[r.bodyType]++;
    std::vector<std::pair<std::string, int>> sorted(counts.begin(), counts.end());
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](auto& a, auto& b) { return a.second > b.second; });
    std::string text;
    for (auto& [type, count] : sorted) {
        if (!text.empty()) text += ", ";
        text += type + " " + std::to_string(count);
    }
    return text.empty() ? "-" : text;
}

// Failures by track distance, in kFailBins bins over the level's length.
std::vector<int> FailHistogram(const std::vector<BalanceRun>& runs, double length) {
    std::vector<int> bins(kFailBins, 0);
    for (const BalanceRun& r : runs) {
        // The length is still 0 when no run got far enough to estimate it; the bins then stay
        // empty and nothing is divided by zero.
        if (r.won || length <= 0.0) continue;
        // A failure at 130 m of 300 m gives 5.2 and lands in bin 5. One at the full length gives
        // 12, one past the last bin, which the clamp brings back to 11.
        int bin = static_cast<int>(r.distance / length * kFailBins);
        bins[std::clamp(bin, 0, kFailBins - 1)]++;
    }
    return bins;
}

// The run whose length is the median of the skill's runs.
const BalanceRun* TypicalRun(const std::vector<BalanceRun>& runs) {
    // Only runs with a calorie trace are candidates, since the result is there to be drawn. The
    // pointers lead into the caller's vector, so the returned run lives only as long as that does.
    std::vector<const BalanceRun*> sorted;
    for (const BalanceRun& r : runs)
        if (!r.caloriesAlong.empty()) sorted.push_back(&r);
    if (sorted.empty()) return nullptr;
    std::sort(sorted.begin(), sorted.end(),
              [](auto* a, auto* b) { return a->distance < b->distance; });
    // An even count has no middle run, and this takes the upper of the two: index 2 of 4.
    return sorted[sorted.size() / 2];
}

// Builds a new string one character at a time, so the & of an entity just written is not escaped
// again. Quotes pass through unchanged, so the result is fit for text between tags but not for
// attribute values.
std::string Escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else if (c == '&')
            out += "&amp;";
        else
            out += c;
    }
    return out;
}

// A cell coloured from red (never won) to green (always won).
std::string RateCell(double rate) {
    // The two colour parts move in opposite directions: a rate of 0 gives rgb(230,120,120), 0.5
    // gives rgb(170,170,120) and 1 gives rgb(110,220,120).
    int red = static_cast<int>(230 - 120 * rate), green = static_cast<int>(120 + 100 * rate);
    char cell[160];
    std::snprintf(cell, sizeof(cell), "<td style=\"background:rgb(%d,%d,120)\">%.0f%%</td>", red,
                  green, rate * 100.0);
    return cell;
}

// Two significant digits: 0.3 stays "0.3", but 0.301 is also shown as "0.3". Only the label is
// rounded; the game gets its skill from the request.
std::string SkillName(double skill) {
    return Format("%.2g", skill);
}

void Legend(std::ostream& out, const BalanceRequest& request) {
    out << "<p class=\"legend\">";
    for (size_t k = 0; k < request.skills.size(); ++k)
        out << "<span style=\"color:" << Colour(k) << "\">&#9632;</span> skill "
            << SkillName(request.skills[k]) << " &nbsp; ";
    out << "</p>\n";
}

// Draws a group of bars for each stretch of track, one bar for each skill, showing how many runs
// failed there.
void FailChart(std::ostream& out, const BalanceRequest& request, const BalanceLevel& level,
               const std::map<size_t, std::vector<BalanceRun>>& bySkill) {
    const double width = 480, height = 140, left = 30, bottom = 20;
    // The largest count in any bin of any skill, so that all bars share one scale. Starting at 1
    // keeps the division for the bar height valid when nothing failed.
    int most = 1;
    std::vector<std::vector<int>> bins;
    for (size_t k = 0; k < request.skills.size(); ++k) {
        // A skill without results still adds a row of zeros, so that the position in bins remains
        // the index of the skill and the colours match the legend.
        auto it = bySkill.find(k);
        bins.push_back(FailHistogram(it == bySkill.end() ? std::vector<BalanceRun>{} : it->second,
                                     level.length));
        most = std::max(most, *std::max_element(bins.back().begin(), bins.back().end()));
    }
    // A bin is 450 / 12 = 37.5 wide. The division by one more than the number of skills leaves a
    // gap between groups: three skills get bars of 37.5 / 4 = 9.375 and an equal space after them.
    double binWidth = (width - left) / kFailBins, barWidth = binWidth / (bins.size() + 1);
    out << "<svg width=\"" << width << "\" height=\"" << height + bottom
        << "\"><text x=\"0\" y=\"12\" class=\"t\">failures along the track</text>"
        << "<line x1=\"" << left << "\" y1=\"" << height << "\" x2=\"" << width << "\" y2=\""
        << height << "\" stroke=\"#999\"/>";
    for (size_t k = 0; k < bins.size(); ++k)
        for (int b = 0; b < kFailBins; ++b) {
            if (bins[k][b] == 0) continue;
            // The highest bar is 120, which leaves the top 20 for the title; with most at 6, a
            // count of 3 is 60 high. SVG counts y downwards, so the bar starts at height - h.
            double h = (height - 20) * bins[k][b] / most;
            out << "<rect x=\"" << left + b * binWidth + k * barWidth << "\" y=\"" << height - h
                << "\" width=\"" << barWidth << "\" height=\"" << h << "\" fill=\"" << Colour(k)
                << "\"><title>" << bins[k][b] << " failed</title></rect>";
        }
    // Runs up to and including kFailBins, as edges are labelled and not bins: a 300 m level shows
    // 0, 75, 150, 225 and 300 m.
    for (int b = 0; b <= kFailBins; b += 3)
        out << "<text x=\"" << left + b * binWidth << "\" y=\"" << height + 14 << "\" class=\"a\">"
            << Format("%.0f m", level.length * b / kFailBins) << "</text>";
    out << "<text x=\"0\" y=\"" << height << "\" class=\"a\">0</text><text x=\"0\" y=\"28\" "
        << "class=\"a\">" << most << "</text></svg>\n";
}

// Draws one line for each skill, from the run that TypicalRun picks. The calorie scale is fixed at
// 0 to 500 for every level, so charts of different levels can be compared by eye.
void CaloriesChart(std::ostream& out, const BalanceLevel& level,
                   const std::map<size_t, std::vector<BalanceRun>>& bySkill) {
    const double width = 480, height = 140, left = 30, bottom = 20, top = 500.0;
    // A level whose length is unknown has 0 here, and the points below are divided by it.
    double length = std::max(level.length, 1.0);
    out << "<svg width=\"" << width << "\" height=\"" << height + bottom
        << "\"><text x=\"0\" y=\"12\" class=\"t\">calories along the track (a typical run)</text>"
        << "<line x1=\"" << left << "\" y1=\"" << height << "\" x2=\"" << width << "\" y2=\""
        << height << "\" stroke=\"#999\"/>";
    for (double c : {100.0, 200.0, 300.0, 400.0}) {
        // Uses the same scale as the lines: 300 calories lie at 140 - 120 * 300 / 500 = 68.
        double y = height - (height - 20) * c / top;
        out << "<line x1=\"" << left << "\" y1=\"" << y << "\" x2=\"" << width << "\" y2=\"" << y
            << "\" stroke=\"#eee\"/><text x=\"0\" y=\"" << y + 4 << "\" class=\"a\">" << c
            << "</text>";
    }
    for (auto& [k, runs] : bySkill) {
        const BalanceRun* run = TypicalRun(runs);
        // No run of this skill left a trace, so it gets no line.
        if (!run) continue;
        out << "<polyline fill=\"none\" stroke-width=\"2\" stroke=\"" << Colour(k)
            << "\" points=\"";
        // Points beyond the measured length or above the scale are held at the edge of the chart:
        // 600 calories are drawn at the height of 500.
        for (auto& [metres, calories] : run->caloriesAlong)
            out << left + (width - left) * std::min(metres / length, 1.0) << ","
                << height - (height - 20) * std::min(calories, top) / top << " ";
        out << "\"/>";
    }
    out << "<text x=\"" << width - 40 << "\" y=\"" << height + 14 << "\" class=\"a\">"
        << Format("%.0f m", length) << "</text></svg>\n";
}

// Writes the detailed part for one level: a row for each skill that has an entry, then the two
// charts. The id is the target of the link in the page's first table, so both must be spelled
// alike.
void LevelSection(std::ostream& out, const BalanceRequest& request, const BalanceLevel& level,
                  const std::map<size_t, std::vector<BalanceRun>>& bySkill) {
    std::string flag = BalanceFlag(bySkill);
    out << "<section id=\"level-" << level.number << "\"><h2>Level " << level.number << " &middot; "
        << Escape(level.pack) << " &middot; " << Escape(level.finish)
        << (flag.empty() ? "" : " <span class=\"flag\">" + flag + "</span>") << "</h2>\n"
        << "<table><tr><th>skill</th><th>runs</th><th>won</th><th>body type at the finish</th>"
        << "<th>money paid</th><th>run time</th></tr>\n";
    // The key k is used directly as an index into request.skills, so the results must come from
    // this same request.
    for (auto& [k, runs] : bySkill)
        out << "<tr><td style=\"color:" << Colour(k) << "\">" << SkillName(request.skills[k])
            << "</td><td>" << runs.size() << "</td>" << RateCell(WinRate(runs)) << "<td>"
            << BodyTypes(runs) << "</td><td>"
            << Format("%.0f", Mean(runs, [](auto& r) { return r.money; })) << "</td><td>"
            << Format("%.1f s", Mean(runs, [](auto& r) { return r.seconds; })) << "</td></tr>\n";
    out << "</table>\n<div class=\"charts\">";
    FailChart(out, request, level, bySkill);
    CaloriesChart(out, level, bySkill);
    out << "</div></section>\n";
}

// Put into the page itself, so the report is a single file. The classes t and a are for the text
// in the charts.
const char* kStyle =
    "body{font-family:sans-serif;margin:24px;color:#222;max-width:1040px}"
    "table{border-collapse:collapse;margin:8px 0}td,th{border:1px solid #ccc;padding:3px 8px;"
    "text-align:right}th{background:#f2f2f2}td:first-child{text-align:left}"
    ".flag{background:#ffd54f;border-radius:4px;padding:1px 6px;font-size:70%}"
    ".t{font-size:12px;font-weight:bold}.a{font-size:10px;fill:#666}"
    ".charts{display:flex;gap:16px;flex-wrap:wrap}section{margin-top:18px}";
}  // namespace

// Adds up the runs and wins of all skills. The test for no runs must come first, because 0 wins of
// 0 runs would otherwise count as won by every skill. Any mix of wins and failures gives an empty
// flag.
std::string BalanceFlag(const std::map<size_t, std::vector<BalanceRun>>& bySkill) {
    int runs = 0, wins = 0;
    for (auto& [k, list] : bySkill) {
        runs += static_cast<int>(list.size());
        wins += Wins(list);
    }
    if (runs == 0) return "";
    if (wins == runs) return "won by every skill";
    if (wins == 0) return "won by none";
    return "";
}

bool WriteBalanceCsv(const std::filesystem::path& file, const BalanceRequest& request,
                     const BalanceResults& results) {
    std::ofstream out(file);
    out << "level,pack,finish,skill,runs,wins,win_rate,finish_body_types,money_mean,seconds_mean,"
           "fail_distance_mean,flag\n";
    for (const BalanceLevel& level : request.levels) {
        auto found = results.find(level.number);
        if (found == results.end()) continue;
        std::string flag = BalanceFlag(found->second);
        for (auto& [k, runs] : found->second) {
            // The mean distance covers failed runs only. When there are none the field is left
            // blank, since a 0 would read as failing at the start line.
            std::vector<BalanceRun> failed;
            for (const BalanceRun& r : runs)
                if (!r.won) failed.push_back(r);
            // The body types are quoted because their list has commas of its own, as in "Fat 12,
            // VeryFat 3".
            out << level.number << ",\"" << level.pack << "\"," << level.finish << ","
                << SkillName(request.skills[k]) << "," << runs.size() << "," << Wins(runs) << ","
                << Format("%.3f", WinRate(runs)) << ",\"" << BodyTypes(runs) << "\","
                << Format("%.1f", Mean(runs, [](auto& r) { return r.money; })) << ","
                << Format("%.2f", Mean(runs, [](auto& r) { return r.seconds; })) << ","
                << (failed.empty()
                        ? ""
                        : Format("%.1f", Mean(failed, [](auto& r) { return r.distance; })))
                << "," << flag << "\n";
        }
    }
    // An ofstream that failed to open ignores all output and stays failed, so this one test also
    // covers a file that could not be created.
    return static_cast<bool>(out);
}

bool WriteBalanceHtml(const std::filesystem::path& file, const BalanceRequest& request,
                      const BalanceResults& results, const BalanceTotals& totals) {
    std::ofstream out(file);
    // Counted from the results and not from levels times seeds, so a stopped run states how many
    // runs really finished.
    size_t runs = 0;
    for (auto& [level, bySkill] : results)
        for (auto& [k, list] : bySkill)
            runs += list.size();
    out << "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Calorie Dash balance "
           "report</title><style>"
        << kStyle << "</style></head><body><h1>Balance report</h1>\n<p>" << runs << " runs of "
        << request.levels.size() << " levels, " << request.seeds << " seeds at each skill, "
        << request.jobs << " processes; " << Format("%.1f", totals.wallSeconds) << " s wall time, "
        << Format("%.0f", totals.gameSeconds) << " s played ("
        << Format("%.0f", totals.wallSeconds > 0 ? totals.gameSeconds / totals.wallSeconds : 0)
        << "&times; real time)."
        << (totals.stopped ? " <b>Stopped before every run finished.</b>" : "") << "</p>\n";
    Legend(out, request);
    out << "<table><tr><th>level</th><th>pack</th><th>finish</th>";
    for (double skill : request.skills)
        out << "<th>skill " << SkillName(skill) << "</th>";
    out << "<th></th></tr>\n";
    for (const BalanceLevel& level : request.levels) {
        auto found = results.find(level.number);
        out << "<tr><td><a href=\"#level-" << level.number << "\">" << level.number
            << "</a></td><td>" << Escape(level.pack) << "</td><td>" << level.finish << "</td>";
        // Goes by the skills of the request and not by the results, so each row has a cell under
        // every heading; a skill without runs gets a dash and not a red 0%.
        for (size_t k = 0; k < request.skills.size(); ++k) {
            const std::vector<BalanceRun>* list = nullptr;
            // The results are const, so operator[] is not available and the key is checked before
            // at, which would throw.
            if (found != results.end() && found->second.count(k)) list = &found->second.at(k);
            out << (list && !list->empty() ? RateCell(WinRate(*list)) : "<td>-</td>");
        }
        out << "<td>" << (found == results.end() ? "" : BalanceFlag(found->second))
            << "</td></tr>\n";
    }
    out << "</table>\n";
    for (const BalanceLevel& level : request.levels) {
        auto found = results.find(level.number);
        if (found != results.end()) LevelSection(out, request, level, found->second);
    }
    out << "</body></html>\n";
    return static_cast<bool>(out);
}

}  // namespace tool
