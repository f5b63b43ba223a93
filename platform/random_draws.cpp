/*
 * Hands out uniform draws from one shared engine, or from a scripted source while one is set.
 */
#include "platform/random_draws.h"

#include <bit>
#include <cstdint>
#include <random>
#include <utility>

namespace vantrel {

namespace {

std::function<double()>& ScriptedSource()
{
    static std::function<double()> source;
    return source;
}

std::mt19937_64& Engine()
{
    static std::mt19937_64 engine{std::random_device{}()};
    return engine;
}

double GeneratorDraw()
{
    static std::uniform_real_distribution<double> uniform(0.0, 1.0);
    return uniform(Engine());
}

} // namespace

double RandomDraw()
{
    const auto& scripted = ScriptedSource();
    return scripted ? scripted() : GeneratorDraw();
}

void SeedRandomDraws(double seed)
{
    // The seed is the double's bit pattern; converting by value would turn 0.25 and 0.5 both into
    // 0.
    Engine().seed(std::bit_cast<std::uint64_t>(seed));
}

void SetRandomDrawSource(std::function<double()> source)
{
    ScriptedSource() = std::move(source);
}

} // namespace vantrel
