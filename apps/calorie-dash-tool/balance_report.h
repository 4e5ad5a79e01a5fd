#pragma once
// The balance report: what the runs of each level at each skill came to, as
// a CSV table and one HTML page with its charts drawn as inline SVG.

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace tool {

// One finished run, as its run line told it.
struct BalanceRun {
    bool won = false;
    std::string bodyType;
    int money = 0;
    double seconds = 0.0;
    double distance = 0.0;
    std::vector<std::pair<double, double>> caloriesAlong;  // metres, calories
};

struct BalanceLevel {
    int number = 0;  // 1-based, in pack order
    std::string pack;
    std::string finish;
    double length = 0.0;  // metres of track, from the longest run seen
};

struct BalanceRequest {
    std::vector<BalanceLevel> levels;
    std::vector<double> skills;
    int seeds = 0;
    int jobs = 0;
};

// Runs by level number, then by the index of the skill.
using BalanceResults = std::map<int, std::map<size_t, std::vector<BalanceRun>>>;

struct BalanceTotals {
    double wallSeconds = 0.0;
    double gameSeconds = 0.0;
    bool stopped = false;  // interrupted before every run finished
};

// A level every run of which was won at every skill, or that no run won.
std::string BalanceFlag(const std::map<size_t, std::vector<BalanceRun>>& bySkill);

bool WriteBalanceCsv(const std::filesystem::path& file, const BalanceRequest& request,
                     const BalanceResults& results);
bool WriteBalanceHtml(const std::filesystem::path& file, const BalanceRequest& request,
                      const BalanceResults& results, const BalanceTotals& totals);

}  // namespace tool
