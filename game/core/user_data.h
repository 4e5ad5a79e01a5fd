#pragma once
// The player's wallet (two currencies), the money earned in the current run,
// and the nickname. Balances are read and changed through ICurrency.

#include <string>

#include "engine/core/event.h"
#include "engine/core/object.h"

enum class MoneyType : int { MainCurrency = 0, SecondoryCurrency = 1 };

class ICurrency {
  public:
    virtual ~ICurrency() = default;
    virtual int GetMoneys(bool sessionMoneys, MoneyType type) = 0;
    virtual void AddMoneys(int value, MoneyType type, float animateTime) = 0;
    virtual void RemoveMoneys(int value, MoneyType type, float animateTime) = 0;
};

class UserData : public engine::Component, public ICurrency {
  public:
    static inline UserData* instance = nullptr;

    int moneys = 0;
    int secondoryMoneys = 0;
    int currentStageMoneys = 0;
    int currentStageSecondoryMoneys = 0;
    std::string nickname = "Player";
    std::string skin;
    std::string unlockedSkins;
    // Money of the main currency put in and taken out since the process
    // started, as the balance actually moved (it stops at the ends of int).
    static inline long long earnedMoneys = 0;
    static inline long long spentMoneys = 0;
    static engine::Event<int>& onMoneysAdded();
    static engine::Event<int>& onMoneysRemoved();

    void Awake() override;
    void OnDestroy() override;

    int GetMoneys(bool sessionMoneys, MoneyType type) override;
    void AddMoneys(int value, MoneyType type, float animateTime) override;
    // Spending lowers only the balance: purchases are made between runs, and
    // taking them from the next run's earnings too would charge them twice.
    void RemoveMoneys(int value, MoneyType type, float animateTime) override;

    // Writes the balances and the nickname to the store without flushing it.
    // A purchase writes them beside what it bought, so that one flush keeps
    // both or neither.
    void Save();

  private:
    void RefreshDisplay(MoneyType type, float animateTime);
};
