#include "platform/random_draws.h"

#include <random>
#include <utility>

namespace vantrel {

namespace {

std::function<double()>& ScriptedSource()
{
    static std::function<double()> source;
    return source;
}

double GeneratorDraw()
{
    static std::mt19937_64 engine{std::random_device{}()};
    static std::uniform_real_distribution<double> uniform(0.0, 1.0);
    return uniform(engine);
}

} // namespace

double RandomDraw()
{
    const auto& scripted = ScriptedSource();
    return scripted ? scripted() : GeneratorDraw();
}

void SetRandomDrawSource(std::function<double()> source)
{
    ScriptedSource() = std::move(source);
}

} // namespace vantrel
