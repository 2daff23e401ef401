#include "picture/GraphLayout.h"

#include <graphviz/gvc.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <string>

// Graphviz's layout leaves a little of its own memory unfreed after each
// graph (a few hundred bytes in its orthogonal routing, in version 2.42), which
// is no fault of ours: the leak checker of the sanitized builds overlooks the
// library's allocations, and says nothing about it. It asks for these
// functions if the program has them.
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libgvc.so\nleak:libcgraph.so\nleak:libcdt.so\nleak:libpathplan.so\n"
           "leak:libgvplugin_dot_layout.so\n";
}
extern "C" const char* __lsan_default_options();
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }

namespace vormel {

namespace {

constexpr double kPointsPerInch = 72.0;

std::mutex& GraphvizMutex() {
    static std::mutex mutex;
    return mutex;
}

// One context for the whole run, made at the first layout and kept to the
// end; only with the mutex held.
GVC_t* GraphvizContext() {
    static GVC_t* const context = gvContext();
    return context;
}

std::string Inches(int pixels) { return std::to_string(pixels / kPointsPerInch); }

// The names Graphviz's C interface takes are not const.
char* Name(const char* text) { return const_cast<char*>(text); }

int IgnoreMessage(char*) { return 0; }

void SetDefaults(Agraph_t* graph) {
    agattr(graph, AGRAPH, Name("rankdir"), Name("TB"));
    agattr(graph, AGRAPH, Name("splines"), Name("ortho"));
    agattr(graph, AGRAPH, Name("nodesep"), Name("0.5"));
    agattr(graph, AGRAPH, Name("ranksep"), Name("0.45"));
    agattr(graph, AGNODE, Name("shape"), Name("box"));
    agattr(graph, AGNODE, Name("fixedsize"), Name("true"));
    agattr(graph, AGNODE, Name("width"), Name("1"));
    agattr(graph, AGNODE, Name("height"), Name("0.5"));
    agattr(graph, AGNODE, Name("label"), Name(""));
    agattr(graph, AGEDGE, Name("weight"), Name("1"));
    agattr(graph, AGEDGE, Name("arrowhead"), Name("none"));
}

// Graphviz's y axis points up; ours down, from Top.
Point FromGraphviz(pointf point, double top, Point origin) {
    return {ClampCoordinate(origin.x + static_cast<long long>(point.x)),
            ClampCoordinate(origin.y + static_cast<long long>(top - point.y))};
}

// Pieces that rounding to whole pixels left a pixel or two off the vertical
// or the horizontal made straight again.
void Straighten(std::vector<Point>& route) {
    for (std::size_t i = 1; i < route.size(); ++i) {
        if (std::abs(route[i].x - route[i - 1].x) <= 2) {
            route[i].x = route[i - 1].x;
        } else if (std::abs(route[i].y - route[i - 1].y) <= 2) {
            route[i].y = route[i - 1].y;
        }
    }
}

// The corners of an orthogonal route: its splines join straight pieces, so
// the end of each cubic piece is a corner.
std::vector<Point> RouteOf(Agedge_t* edge, double top, Point origin) {
    std::vector<Point> route;
    const splines* lines = ED_spl(edge);
    if (lines == nullptr || lines->size == 0) return route;
    const bezier& curve = lines->list[0];
    for (int i = 0; i < curve.size; i += 3) {
        const Point point = FromGraphviz(curve.list[i], top, origin);
        if (route.empty() || !(route.back() == point)) route.push_back(point);
    }
    Straighten(route);
    return route;
}

}  // namespace

GraphLayout::GraphLayout(std::span<const Box> sizes, const std::vector<bool>& straight,
                         std::span<const Edge> edges, Point origin) {
    const std::lock_guard lock(GraphvizMutex());
    // The library's complaints (about a route it could not make, say) are
    // not the user's business: the layout goes on without them.
    agseterrf(IgnoreMessage);
    agseterr(AGMAX);
    GVC_t* context = GraphvizContext();
    Agraph_t* graph = agopen(Name("list"), Agdirected, nullptr);
    SetDefaults(graph);
    std::vector<Agnode_t*> nodes;
    nodes.reserve(sizes.size());
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        Agnode_t* node = agnode(graph, Name(std::to_string(i).c_str()), 1);
        agsafeset(node, Name("width"), Name(Inches(sizes[i].width).c_str()), Name(""));
        agsafeset(node, Name("height"), Name(Inches(sizes[i].height).c_str()), Name(""));
        if (straight[i]) agsafeset(node, Name("group"), Name("main"), Name(""));
        nodes.push_back(node);
    }
    std::vector<Agedge_t*> made;
    made.reserve(edges.size());
    for (std::size_t k = 0; k < edges.size(); ++k) {
        Agedge_t* edge =
            agedge(graph, nodes[static_cast<std::size_t>(edges[k].from)],
                   nodes[static_cast<std::size_t>(edges[k].to)], Name(std::to_string(k).c_str()), 1);
        agsafeset(edge, Name("weight"), Name(std::to_string(edges[k].weight).c_str()), Name(""));
        made.push_back(edge);
    }
    if (gvLayout(context, graph, "dot") != 0) {
        withinBounds_ = false;
        agclose(graph);
        return;
    }
    const boxf bounds = GD_bb(graph);
    const double top = bounds.UR.y;
    withinBounds_ = origin.x + bounds.UR.x < kMaxCoordinate && origin.y + bounds.UR.y < kMaxCoordinate;
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        const Point centre = FromGraphviz(ND_coord(nodes[i]), top, origin);
        boxes_.push_back(
            {centre.x - sizes[i].width / 2, centre.y - sizes[i].height / 2, sizes[i].width, sizes[i].height});
    }
    for (Agedge_t* edge : made) routes_.push_back(RouteOf(edge, top, origin));
    gvFreeLayout(context, graph);
    agclose(graph);
}

}  // namespace vormel
