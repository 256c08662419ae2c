// One rack combination: a flag per rack of the rack table, in ascending rack
// number, with the rack lookup that every combination of the process shares.
#ifndef HALVANE_COMBO_H
#define HALVANE_COMBO_H

#include <ostream>
#include <unordered_map>
#include <vector>

#include "resultset.h"

// Broken invariants of Combo, thrown as pointers to new instances.
namespace Errors {
class NotInitialized {};  // a combination used before Combo::init
class OutOfBounds {};     // a rack number that has no flag
class DatabaseError {};   // the rack table gave no racks
}  // namespace Errors

class Combo {
public:
    // Loads the rack lookup from `racks`; once per process, before any Combo.
    static void init(Connection& conn);

    // The rack numbers in ascending order (position by position), as loaded.
    static const std::vector<int>& rackNumbers();

    explicit Combo(std::vector<int> racks);  // only the listed racks set
    Combo(const Combo& other);               // an independent copy
    Combo();                                 // no rack set
    Combo& operator=(const Combo& other);    // takes a copy of other's flags
    ~Combo();

    bool& operator[](int idx);        // the flag of rack number idx
    bool operator[](int idx) const;   // the same, read only
    void addCombo(std::vector<int> added);  // sets each listed rack
    void clear();                     // sets every flag false

    friend std::ostream& operator<<(std::ostream& out, const Combo& combo);

private:
    static void setLookup(std::unordered_map<int, int> l);
    static void setMaxRacks(int m);
    static void setNumRacks(int n);
    static void requireInitialized();
    int position(int idx) const;  // the flag position of rack idx, or throws

    bool* combo;  // numracks flags, one per rack position

    static bool initialized;
    static std::unordered_map<int, int> lookup;  // rack number -> position
    static std::vector<int> racknumbers;  // position -> rack number
    static int maxracks;
    static int numracks;
};

// The selection string: "1" or "0" per rack position.
std::ostream& operator<<(std::ostream& out, const Combo& combo);

#endif
