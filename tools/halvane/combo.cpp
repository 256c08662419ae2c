/*
 * Keeps a rack combination as a plain array of flags and translates rack numbers to array
 * positions through tables shared by the whole process. Combo::init fills those tables and has to
 * run first, since constructors take the array length from them. Element access goes through
 * position(), while copying, clearing and printing work on the positions directly.
 */
#include "combo.h"

#include <algorithm>

#include "numbers.h"

bool Combo::initialized = false;
std::unordered_map<int, int> Combo::lookup;
std::vector<int> Combo::racknumbers;
int Combo::maxracks = 0;
int Combo::numracks = 0;

void Combo::init(Connection& conn)
{
    ResultSet racks(&conn);
    racks.query << "select count(idx) as count,max(idx) as max from racks";
    racks.store();
    if (racks.size() == 0)
        throw new Errors::DatabaseError;
    racks.next();
    setNumRacks(truncateToInt(racks["count"]));
    setMaxRacks(truncateToInt(racks["max"]));

    // One entry per rack, whatever the racks are numbered; a number that is
    // no rack finds no entry. A negative rack number gets no entry either:
    // the generator refuses such a rack table before any combination is
    // made.
    std::unordered_map<int, int> look;
    // The ascending order defines the positions: racks 3, 7 and 12 get 0, 1 and 2, with maxracks
    // 12 and numracks 3.
    racks.query << "select idx from racks order by idx asc";
    racks.store();
    if (racks.size() == 0)
        throw new Errors::DatabaseError;
    racknumbers.clear();
    int p = 0;
    while (racks.next()) {
        int i = truncateToInt(racks.get(0));
        if (i >= 0 && i <= maxracks)
            look[i] = p;
        racknumbers.push_back(i);
        // Advances even for a number left out of the lookup, so positions keep matching the
        // indexes of racknumbers.
        ++p;
    }
    setLookup(std::move(look));
    // Set last, so a first load that throws leaves every Combo constructor refusing to run.
    initialized = true;
}

const std::vector<int>& Combo::rackNumbers()
{
    return racknumbers;
}

void Combo::setLookup(std::unordered_map<int, int> l)
{
    lookup = std::move(l);
}

void Combo::setMaxRacks(int m)
{
    maxracks = m;
}

void Combo::setNumRacks(int n)
{
    numracks = n;
}

void Combo::requireInitialized()
{
    if (!initialized)
        throw new Errors::NotInitialized;
}

// Delegating to Combo() completes the object first, so if addCombo throws on a bad rack number,
// the destructor still frees the array.
Combo::Combo(std::vector<int> racks) : Combo()
{
    addCombo(std::move(racks));
}

Combo::Combo(const Combo& other) : Combo()
{
    std::copy(other.combo, other.combo + numracks, combo);
}

Combo::Combo() : combo(nullptr)
{
    requireInitialized();
    combo = new bool[numracks];
    std::fill(combo, combo + numracks, false);
}

Combo& Combo::operator=(const Combo& other)
{
    requireInitialized();
    std::copy(other.combo, other.combo + numracks, combo);
    return *this;
}

Combo::~Combo()
{
    delete[] combo;
}

int Combo::position(int idx) const
{
    requireInitialized();
    if (idx < 0 || idx > maxracks)
        throw new Errors::OutOfBounds;
    // A number within the range that is no rack stands for the smallest
    // rack, position 0.
    auto entry = lookup.find(idx);
    int p = entry == lookup.end() ? 0 : entry->second;
    // The count and the rack list come from separate queries; a rack added between them could get
    // a position past the end of the array.
    if (p < 0 || p >= numracks)
        throw new Errors::OutOfBounds;
    return p;
}

bool& Combo::operator[](int idx)
{
    return combo[position(idx)];
}

bool Combo::operator[](int idx) const
{
    return combo[position(idx)];
}

void Combo::addCombo(std::vector<int> added)
{
    for (int idx : added)
        (*this)[idx] = true;
}

void Combo::clear()
{
    requireInitialized();
    std::fill(combo, combo + numracks, false);
}

std::ostream& operator<<(std::ostream& out, const Combo& combo)
{
    // With racks 3, 7 and 12 and only rack 7 selected, this prints "010".
    for (int p = 0; p < Combo::numracks; ++p)
        out << (combo.combo[p] ? '1' : '0');
    return out;
}
