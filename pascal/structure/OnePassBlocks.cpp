#include "pascal/structure/OnePassBlocks.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace vormel {

namespace {

// A goto that may become a Break, and the block it would leave: statements
// First to Target (excluded) of List. Way holds the statements between the
// goto (included) and List.
struct Candidate {
    int jump;
    int list;
    int first;
    int target;
    std::vector<int> way;
};

// How many ifs a goto may leave on its way to the block's list: a bound that
// keeps the time linear.
constexpr int kMaxIfsLeft = 8;

class OnePassBlocks {
public:
    explicit OnePassBlocks(StructuredProgram& program)
        : program_(program), listOf_(program.statements.size(), -1), indexOf_(program.statements.size(), -1),
          ownerOf_(program.lists.size(), -1), rankOf_(program.lists.size(), -1),
          loose_(program.statements.size(), 0), pinned_(program.statements.size(), 0) {}

    int Run() {
        MapTree();
        FindLooseJumps();
        std::vector<Candidate> candidates = FindCandidates();
        // Outer lists first: a Break made for an outer block pins the
        // statements on its way, and no inner block may take them in.
        std::stable_sort(candidates.begin(), candidates.end(), [this](const Candidate& a, const Candidate& b) {
            return rankOf_[a.list] < rankOf_[b.list];
        });
        int breaks = 0;
        for (auto begin = candidates.begin(); begin != candidates.end();) {
            const auto end = std::find_if(begin, candidates.end(),
                                          [&](const Candidate& candidate) { return candidate.list != begin->list; });
            breaks += BuildBlocks(begin->list, {begin, end});
            begin = end;
        }
        return breaks;
    }

private:
    static bool Starts(StructuredKind kind) {
        return kind == StructuredKind::Element || kind == StructuredKind::If || kind == StructuredKind::While ||
               kind == StructuredKind::Repeat || kind == StructuredKind::Loop;
    }

    // Where every statement of the tree stands, the statement that owns each
    // list, and the outermost statement that begins with each node.
    void MapTree() {
        int rank = 0;
        std::vector<int> lists = {program_.top};
        while (!lists.empty()) {
            const int list = lists.back();
            lists.pop_back();
            rankOf_[list] = rank++;
            const std::vector<int>& statements = program_.lists[list];
            for (std::size_t i = 0; i < statements.size(); ++i) {
                const int number = statements[i];
                preorder_.push_back(number);
                listOf_[number] = list;
                indexOf_[number] = static_cast<int>(i);
                const StructuredStatement& statement = program_.statements[number];
                if (Starts(statement.kind)) beginning_.try_emplace(statement.entry, number);
                for (int child : {statement.body, statement.otherwise}) {
                    if (child == -1) continue;
                    ownerOf_[child] = number;
                    lists.push_back(child);
                }
            }
        }
    }

    // A statement holds a loose jump when a Break or Continue in it leaves
    // a loop around it; the lists are walked inner before outer.
    void FindLooseJumps() {
        for (auto it = preorder_.rbegin(); it != preorder_.rend(); ++it) {
            const StructuredStatement& statement = program_.statements[*it];
            if (statement.kind == StructuredKind::Break || statement.kind == StructuredKind::Continue) {
                loose_[*it] = 1;
            } else if (statement.kind == StructuredKind::If) {
                for (int child : {statement.body, statement.otherwise}) {
                    for (int number : program_.lists[child]) loose_[*it] |= loose_[number];
                }
            }
        }
    }

    // Gotos that stand in the target's list, or in ifs there, at most
    // kMaxIfsLeft deep and with no loop around them below that list.
    std::vector<Candidate> FindCandidates() const {
        std::vector<Candidate> candidates;
        for (int number : preorder_) {
            const StructuredStatement& jump = program_.statements[number];
            if (jump.kind != StructuredKind::Goto) continue;
            const auto target = beginning_.find(jump.entry);
            if (target == beginning_.end()) continue;
            const int list = listOf_[target->second];
            std::vector<int> way;
            int at = number;
            while (listOf_[at] != list && static_cast<int>(way.size()) < kMaxIfsLeft) {
                const int owner = ownerOf_[listOf_[at]];
                if (owner == -1 || program_.statements[owner].kind != StructuredKind::If) break;
                way.push_back(at);
                at = owner;
            }
            if (listOf_[at] == list && indexOf_[at] < indexOf_[target->second]) {
                candidates.push_back({number, list, indexOf_[at], indexOf_[target->second], std::move(way)});
            }
        }
        return candidates;
    }

    // Per target the block begins at the first statement that jumps to it;
    // blocks that would overlap one taken before, or take in a loose jump or
    // a pinned statement, are not built.
    int BuildBlocks(int list, const std::vector<Candidate>& candidates) {
        std::vector<int> looseBefore = {0};
        for (int number : program_.lists[list]) {
            looseBefore.push_back(looseBefore.back() + loose_[number] + pinned_[number]);
        }
        std::unordered_map<int, int> firstOf;  // target index -> first index
        for (const Candidate& candidate : candidates) {
            const auto [it, inserted] = firstOf.try_emplace(candidate.target, candidate.first);
            if (!inserted) it->second = std::min(it->second, candidate.first);
        }
        std::vector<std::pair<int, int>> blocks(firstOf.begin(), firstOf.end());
        std::sort(blocks.begin(), blocks.end());
        std::unordered_map<int, int> built;  // target index -> first index
        int free = 0;
        for (const auto& [target, first] : blocks) {
            if (first < free || looseBefore[target] != looseBefore[first]) continue;
            built.emplace(target, first);
            free = target;
        }
        if (built.empty()) return 0;
        int breaks = 0;
        for (const Candidate& candidate : candidates) {
            if (built.count(candidate.target) == 0) continue;
            program_.statements[candidate.jump].kind = StructuredKind::Break;
            for (int number : candidate.way) pinned_[number] = 1;
            ++breaks;
        }
        Wrap(list, built);
        return breaks;
    }

    void Wrap(int list, const std::unordered_map<int, int>& built) {
        const std::vector<int> statements = program_.lists[list];
        std::vector<std::pair<int, int>> blocks;
        for (const auto& [target, first] : built) blocks.push_back({first, target});
        std::sort(blocks.begin(), blocks.end());
        std::vector<int> wrapped;
        std::size_t next = 0;
        for (int i = 0; i < static_cast<int>(statements.size());) {
            if (next < blocks.size() && blocks[next].first == i) {
                const auto [first, target] = blocks[next++];
                program_.lists.emplace_back(statements.begin() + first, statements.begin() + target);
                StructuredStatement block{StructuredKind::OnePass};
                block.entry = program_.statements[statements[first]].entry;
                block.body = static_cast<int>(program_.lists.size()) - 1;
                program_.statements.push_back(block);
                wrapped.push_back(static_cast<int>(program_.statements.size()) - 1);
                i = target;
                continue;
            }
            wrapped.push_back(statements[i++]);
        }
        program_.lists[list] = std::move(wrapped);
    }

    StructuredProgram& program_;
    std::vector<int> preorder_;
    std::vector<int> listOf_, indexOf_;
    std::vector<int> ownerOf_;
    std::vector<int> rankOf_;  // per list: its place in a walk that meets outer lists first
    std::vector<char> loose_;
    std::vector<char> pinned_;
    std::unordered_map<int, int> beginning_;
};

}  // namespace

int BreakOutOfOnePassBlocks(StructuredProgram& program) { return OnePassBlocks(program).Run(); }

}  // namespace vormel
