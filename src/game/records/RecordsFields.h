#pragma once
// The player record's fields in one table, in reset order (a default may read a
// field set above it: the lives start from getMaxLives()).
//
//   X(Type, field, setter, key, default, check)
//
// Type: Int (32-bit), Bool, Float, Time (seconds since 2001, a double), String,
// Array (a list of values). key: the archive key, or nullptr for a field that
// lives only while the application runs. check: what a loaded value must
// satisfy besides its type (Any, NonNegative, Weapon; Currency and Owned mark the
// fields that hold progress, which a damaged record takes from its backup: a
// currency is never negative, Owned is a weapon or chapter bought or won).
// Defaults are expressions evaluated inside RecordsManager::reset (paid() is the
// paid edition, setting(k) a build setting, nowSinceReferenceDate() the clock).
//
// The chapters and the two contact lists have their own forms and are handled
// beside this table; the per-mission flags come from QM_RECORD_MISSION_KEYS.

#define QM_RECORD_FIELDS(X)                                                                              \
    /* social-network identity */                                                                        \
    X(String, facebookID, setFacebookID, "facebookID", "", Any)                                          \
    X(String, facebookName, setFacebookName, "facebookName", "", Any)                                    \
    /* settings */                                                                                       \
    X(Bool, playMusic, setPlayMusic, "playMusic", true, Any)                                             \
    X(Bool, playSoundFX, setPlaySoundFX, "playSoundFX", true, Any)                                       \
    X(Bool, invertControl, setInvertControl, "invertControl", false, Any)                                \
    X(Bool, shouldAksRating, setShouldAksRating, "shouldAskRating", true, Any)                           \
    X(Int, aim, setAim, "aim", 0, Weapon)                                                                \
    X(Bool, updateAlertDisabled, setUpdateAlertDisabled, "updateAlertDisabled", false, Any)              \
    /* currencies */                                                                                     \
    X(Int, money, setMoney, "money", 200, Currency)                                                      \
    X(Int, buck, setBuck, "multiplayer_money", 350, Currency)                                            \
    X(Int, diamante, setDiamante, "diamond", 250, Currency)                                              \
    X(Int, spins, setSpins, "spins", 3, Currency)                                                        \
    /* progress */                                                                                       \
    X(Int, levelsPlayed, setLevelsPlayed, "levelsPlayed", 0, NonNegative)                                \
    X(Int, lastChapterStarted, setLastChapterStarted, "lastChapterStarted", 0, Any)                      \
    X(Int, lastMissionStarted, setLastMissionStarted, "lastMissionStarted", 0, Any)                      \
    X(Int, unlocked_chapter_forced, setUnlocked_chapter_forced, "unlocked_chapter_forced", -1, Any)      \
    X(Bool, shouldUnlockAllChapters, setShouldUnlockAllChapters, "shouldUnlockAllChapters", false, Any)  \
    X(Bool, comprouSurvival, setComprouSurvival, "comprouSurvival", false, Any)                          \
    X(Int, fastTrackChapter, setFastTrackChapter, "fastTrackChapter", 3, Any)                            \
    X(Int, fastTrackStatus, setFastTrackStatus, "fastTrackStatus", 0, Any)                               \
    X(Bool, shouldShowNewLevel6, setShouldShowNewLevel6, "shouldShowNewLevel6", true, Any)               \
    X(Bool, shouldShowNewLevel8, setShouldShowNewLevel8, "shouldShowNewLevel8", true, Any)               \
    X(Bool, shouldShowNewLevel10, setShouldShowNewLevel10, "shouldShowNewLevel10", true, Any)            \
    X(Bool, shouldShowNewLevel12, setShouldShowNewLevel12, "shouldShowNewLevel12", true, Any)            \
    X(Bool, shouldShowTag12, setShouldShowTag12, "shouldShowTag12", true, Any)                           \
    /* multiplayer identity and statistics */                                                            \
    X(String, multiplayer_alias, setMultiplayer_alias, "multiplayer_alias", "", Any)                     \
    X(String, multiplayer_gamecenterID, setMultiplayer_gamecenterID, "multiplayer_gamecenter_id", "", Any) \
    X(Int, multiplayer_deaths, setMultiplayer_deaths, "multiplayer_deaths", 0, NonNegative)              \
    X(Int, multiplayer_defeats, setMultiplayer_defeats, "multiplayer_defeats", 0, NonNegative)           \
    X(Int, multiplayer_draws, setMultiplayer_draws, "multiplayer_draws", 0, NonNegative)                 \
    X(Int, multiplayer_kills, setMultiplayer_kills, "multiplayer_kills", 0, NonNegative)                 \
    X(Int, multiplayer_wins, setMultiplayer_wins, "multiplayer_wins", 0, NonNegative)                    \
    X(Int, multiplayer_trophies, setMultiplayer_trophies, "multiplayer_trophies", 0, Any)                \
    X(Array, multiplayer_pending_matchs, setMultiplayer_pending_matchs, "multiplayer_pending_matchs", {}, Dictionaries) \
    /* remote-tunable values */                                                                          \
    X(Float, multiplayer_ratingsystem_FABAngularCoefficient, setMultiplayer_ratingsystem_FABAngularCoefficient, \
      "multiplayer_ratingsystem_FABAngularCoefficient", 0.04f, Any)                                      \
    X(Float, multiplayer_ratingsystem_FABLinearCoefficient, setMultiplayer_ratingsystem_FABLinearCoefficient, \
      "multiplayer_ratingsystem_FABLinearCoefficient", 21.0f, Any)                                       \
    X(Float, multiplayer_ratingsystem_FABMax, setMultiplayer_ratingsystem_FABMax,                        \
      "multiplayer_ratingsystem_FABMax", 41.0f, Any)                                                     \
    X(Float, multiplayer_ratingsystem_FABMin, setMultiplayer_ratingsystem_FABMin,                        \
      "multiplayer_ratingsystem_FABMin", 1.0f, Any)                                                      \
    X(Array, multiplayer_ratingsystem_tiers, setMultiplayer_ratingsystem_tiers,                          \
      "multiplayer_ratingsystem_tiers", (Value::Array{"500", "900", "1200", "10000"}), Scalars)          \
    X(Float, priceMultiplyFactor, setPriceMultiplyFactor, "priceMultiplyFactor", 1.0f, Positive)         \
    X(Float, priceMultiplyFactor2, setPriceMultiplyFactor2, "priceMultiplyFactor2", 1.0f, Positive)      \
    X(Bool, shouldShowSpecialRatingMessage, setShouldShowSpecialRatingMessage, nullptr, true, Any)       \
    /* remote texts, chat room and ad unit */                                                            \
    X(String, ratingAlertTitle, setRatingAlertTitle, "ratingAlertTitle",                                 \
      "Congratulations!\nThat's a clean headshot!", Any)                                                 \
    X(String, ratingAlertMessage, setRatingAlertMessage, "ratingAlertMessage",                           \
      "Love Quiet Meridian? Rate it to support FREE updates", Any)                                       \
    X(String, ratingAlertButtonCancel, setRatingAlertButtonCancel, "ratingAlertButtonCancel", "No, thanks", Any) \
    X(String, ratingAlertButtonRate, setRatingAlertButtonRate, "ratingAlertButtonRate", "Rate it", Any)  \
    X(String, ratingAlertLinkFree, setRatingAlertLinkFree, "ratingAlertLinkFree", reviewLink("store.freeAppId"), Any) \
    X(String, ratingAlertLinkPaied, setRatingAlertLinkPaied, "ratingAlertLinkPaied", reviewLink("store.paidAppId"), Any) \
    X(String, ratingAlertLinkFreeIOS7, setRatingAlertLinkFreeIOS7, "ratingAlertLinkFreeIOS7",            \
      appPageLink("store.freeAppId"), Any)                                                               \
    X(String, ratingAlertLinkPaiedIOS7, setRatingAlertLinkPaiedIOS7, "ratingAlertLinkPaiedIOS7",         \
      appPageLink("store.paidAppId"), Any)                                                               \
    X(String, larkChatRoom, setLarkChatRoom, "larkChatRoom", setting("chat.applicationToken"), Any)      \
    X(String, adMob, setAdMob, nullptr, setting("ads.bannerAdUnitId"), Any)                              \
    X(Int, analyticsDay0, setAnalyticsDay0, "analyticsDay0", 11, Any)                                    \
    X(Int, analyticsMonth0, setAnalyticsMonth0, "analyticsMonth0", 10, Any)                              \
    X(Int, analyticsYear0, setAnalyticsYear0, "analyticsYear0", 2014, Any)                               \
    X(Int, analyticsDay1, setAnalyticsDay1, "analyticsDay1", 17, Any)                                    \
    X(Int, analyticsMonth1, setAnalyticsMonth1, "analyticsMonth1", 10, Any)                              \
    X(Int, analyticsYear1, setAnalyticsYear1, "analyticsYear1", 2014, Any)                               \
    /* weapons: the first three are owned from the start in the paid edition */                          \
    X(Bool, unlocked_fastReload, setUnlocked_fastReload, "unlocked_fastReload", paid(), Owned)           \
    X(Bool, unlocked_windAndDistance, setUnlocked_windAndDistance, "unlocked_windAndDistance", paid(), Owned) \
    X(Bool, unlocked_silenced, setUnlocked_silenced, "unlocked_silenced", paid(), Owned)                 \
    X(Bool, unlocked_magic, setUnlocked_magic, "unlocked_magic", false, Owned)                           \
    X(Bool, unlocked_psycho, setUnlocked_psycho, "unlocked_psycho", false, Owned)                        \
    X(Bool, unlocked_gauss, setUnlocked_gauss, "unlocked_gauss", false, Owned)                           \
    X(Bool, unlocked_carbine, setUnlocked_carbine, "unlocked_carbine", false, Owned)                     \
    X(Bool, unlocked_chapter8, setUnlocked_chapter8, "unlocked_chapter8", false, Owned)                  \
    X(Bool, unlocked_chapter9, setUnlocked_chapter9, "unlocked_chapter9", false, Owned)                  \
    X(Bool, unlocked_rocket, setUnlocked_rocket, "unlocked_rocket", false, Owned)                        \
    X(Bool, unlocked_nightVision, setUnlocked_nightVision, "unlocked_nightVision", false, Owned)         \
    X(Bool, unlocked_nightVision2, setUnlocked_nightVision2, "unlocked_nightVision2", false, Owned)      \
    X(Bool, unlocked_nightVision3, setUnlocked_nightVision3, "unlocked_nightVision3", false, Owned)      \
    X(Bool, unlocked_rocket_scope, setUnlocked_rocket_scope, "unlocked_rocket_scope", false, Owned)      \
    X(Bool, unlocked_rocket_body, setUnlocked_rocket_body, "unlocked_rocket_body", false, Owned)         \
    X(Bool, unlocked_rocket_amno, setUnlocked_rocket_amno, "unlocked_rocket_amno", false, Owned)         \
    X(Bool, unlocked_rocket_grip, setUnlocked_rocket_grip, "unlocked_rocket_grip", false, Owned)         \
    X(Bool, wonFastReload, setWonFastReload, "wonFastReload", false, Owned)                              \
    X(Int, offeredWeapon, setOfferedWeapon, "offeredWeapon", 0, Any)                                     \
    /* purchases and offers */                                                                           \
    X(Bool, primeiraCompra, setPrimeiraCompra, "primeiraCompra", false, Any)                             \
    X(Int, IAPmode, setIAPmode, "IAPmode", 0, Any)                                                       \
    X(Bool, jaUsouStartersPack, setJaUsouStartersPack, "jaUsouStartersPack", false, Any)                 \
    X(Bool, jaUsouAnniversaryPack, setJaUsouAnniversaryPack, "jaUsouAnniversaryPack", false, Any)        \
    X(Bool, jaUsouSpecialPack, setJaUsouSpecialPack, "jaUsouSpecialPack", false, Any)                    \
    X(Bool, jaUsouOfferAfterIAP, setJaUsouOfferAfterIAP, "jaUsouOfferAfterIAP", false, Any)              \
    X(Bool, startedOfferingRocket, setStartedOfferingRocket, "startedOfferingRocket", false, Any)        \
    /* the store transactions already credited, oldest first (a bounded list of texts) */                \
    X(Array, creditedTransactions, setCreditedTransactions, "creditedTransactions", {}, Texts)           \
    /* a replay of one mission bought (paid) or being bought, for that chapter and mission */            \
    X(Int, paidReplayChapter, setPaidReplayChapter, "paidReplayChapter", 0, NonNegative)                 \
    X(Int, paidReplayMission, setPaidReplayMission, "paidReplayMission", 0, NonNegative)                 \
    X(Bool, paidReplayPaid, setPaidReplayPaid, "paidReplayPaid", false, Any)                             \
    /* bought bullets of the weekly chapter not spent yet */                                             \
    X(Int, weekly_boughtBullets, setWeekly_boughtBullets, "weekly_boughtBullets", 0, NonNegative)        \
    /* multiplayer gear, upgrades and energy */                                                          \
    X(Int, level_targetArea, setLevel_targetArea, "targetArea", 0, NonNegative)                          \
    X(Int, level_movingSpeed, setLevel_movingSpeed, "movingSpeed", 0, NonNegative)                       \
    X(Int, level_reloadTime, setLevel_reloadTime, "reloadTime", 0, NonNegative)                          \
    X(Int, level_roupa, setLevel_roupa, "roupa", 0, NonNegative)                                         \
    X(Int, level_zoom, setLevel_zoom, "zoom", 0, NonNegative)                                            \
    X(Int, level_power, setLevel_power, "power", 0, NonNegative)                                         \
    X(Int, level_protection, setLevel_protection, "protection", 0, NonNegative)                          \
    X(Int, level_item1, setLevel_item1, "item1", 0, NonNegative)                                         \
    X(Int, level_item2, setLevel_item2, "item2", 0, NonNegative)                                         \
    X(Int, level_item3, setLevel_item3, "item3", 0, NonNegative)                                         \
    X(Int, level_item4, setLevel_item4, "item4", 0, NonNegative)                                         \
    X(Int, level_item5, setLevel_item5, "item5", 0, NonNegative)                                         \
    X(Int, level_item6, setLevel_item6, "item6", 0, NonNegative)                                         \
    X(Int, level_item7, setLevel_item7, "item7", 0, NonNegative)                                         \
    X(Int, level_item8, setLevel_item8, "item8", 0, NonNegative)                                         \
    X(Int, level_item9, setLevel_item9, "item9", 0, NonNegative)                                         \
    X(Bool, is_upgrading_weapon_multiplayer, setIs_upgrading_weapon_multiplayer, "is_upgrading", false, Any) \
    X(Int, upgrading_part, setUpgrading_part, "upgrading_part", 0, Any)                                  \
    X(Time, upgrade_finish_time, setUpgrade_finish_time, "upgrade_finish_time", 0.0, Any)                \
    X(Int, intrudersKilled, setIntrudersKilled, "intrudersKilled", 0, NonNegative)                       \
    X(Int, playOnUsed, setPlayOnUsed, "playOnUsed", 0, Any)                                              \
    X(Int, intrudersKilledMission, setIntrudersKilledMission, "intrudersKilledMission", 0, Any)          \
    X(Int, energy, setEnergy, "energy", 10, NonNegative)                                                 \
    X(Time, first_energy_used_time, setFirst_energy_used_time, "first_energy_used_time", -1.0, Any)      \
    /* lives: the stock starts full, so its size comes first */                                          \
    X(Int, maxLives, setMaxLives, "maxLives", 10, NonNegative)                                           \
    X(Int, maxLives2, setMaxLives2, "maxLives2", 10, NonNegative)                                        \
    X(Int, timeToGiveLife, setTimeToGiveLife, "timeToGiveLife", 480, NonNegative)                        \
    X(Int, timeToGiveLife2, setTimeToGiveLife2, "timeToGiveLife2", 0, NonNegative)                       \
    X(Int, livesRemaining, setLivesRemaining, "livesRemaining", getMaxLives(), NonNegative)              \
    X(Int, livesFreeRemaining, setLivesFreeRemaining, nullptr, getMaxLives(), Any)                       \
    X(Int, livesBoughtRemaining, setLivesBoughtRemaining, nullptr, 0, Any)                               \
    X(Time, firstLifeUsedTime, setFirstLifeUsedTime, "firstLifeUsedTime", -1.0, Any)                     \
    X(Time, intervalToShowInterstitial, setIntervalToShowInterstitial, "intervalToShowInterstitial", 120.0, NonNegative) \
    X(Int, timesToShowTutorial, setTimesToShowTutorial, "timesToShowTutorial", 1, Any)                   \
    X(Int, timesToShowTutorial2, setTimesToShowTutorial2, "timesToShowTutorial2", 1, Any)                \
    X(Int, notifyChristmas, setNotifyChristmas, "notifyChristmas", 21, Any)                              \
    X(String, notifyMessage, setNotifyMessage, "notifyMessage",                                          \
      "Merry Christmas! Play the special Holiday Pack and save Santa Claus!", Any)                       \
    X(Int, startersPackTime, setStartersPackTime, "startersPackTime", 172800, NonNegative)               \
    X(Int, startersPackTime2, setStartersPackTime2, "startersPackTime2", 86400, NonNegative)             \
    /* bonus rounds, daily bonus, jackpot, weekly mission, gift cards, fast track */                     \
    X(Bool, showedBonusInThisSession, setShowedBonusInThisSession, nullptr, false, Any)                  \
    X(Time, startBonusSessionCountdown, setStartBonusSessionCountdown, nullptr, nowSinceReferenceDate(), Any) \
    X(Int, showedBonusSession, setShowedBonusSession, nullptr, 0, Any)                                   \
    X(Int, wonLastBonusSession, setWonLastBonusSession, nullptr, -1, Any)                                \
    X(Int, spinDailyBonusThisSession, setSpinDailyBonusThisSession, nullptr, 0, Any)                     \
    X(Int, wonLastDailyBonus, setWonLastDailyBonus, nullptr, -1, Any)                                    \
    X(Int, recommendedWeapon, setRecommendedWeapon, nullptr, 0, Any)                                     \
    X(Int, showedBonus, setShowedBonus, "showedBonus", 0, NonNegative)                                   \
    X(Int, weekly_status, setWeekly_status, "weekly_status", -1, Any)                                    \
    X(Int, weekly_number, setWeekly_number, "weekly_number", 0, Any)                                     \
    X(Int, weekly_chances, setWeekly_chances, "weekly_chances", 5, Any)                                  \
    X(Int, giftCard5_status, setGiftCard5_status, "giftCard5_status", 0, Any)                            \
    X(Int, giftCard10_status, setGiftCard10_status, "giftCard10_status", 0, Any)                         \
    X(Int, gunOfTheWeek_status, setGunOfTheWeek_status, "gunOfTheWeek_status", 1, Any)                   \
    X(Int, lostJackpot, setLostJackpot, "lostJackpot", 0, NonNegative)                                   \
    X(Int, wonJackpot, setWonJackpot, "wonJackpot", 0, NonNegative)                                      \
    X(Bool, offeredFastTrackInThisSession, setOfferedFastTrackInThisSession, nullptr, false, Any)        \
    /* endless survival bests */                                                                         \
    X(Int, infinity_maxStreak, setInfinity_maxStreak, "infinity_maxStreak", 0, NonNegative)              \
    X(Int, infinity_maxScore, setInfinity_maxScore, "infinity_maxScore", 0, NonNegative)                 \
    X(Int, infinity_maxKills, setInfinity_maxKills, "infinity_maxKills", 0, NonNegative)

// The 97 missions; each has an achievement_KEY and an alreadyPlayed_KEY flag,
// both persisted under their own names and NO by default.
#define QM_RECORD_MISSION_KEYS(M)                                                                        \
    M(ponzi) M(meeting) M(walk) M(train) M(poker)                    \
    M(briefing) M(stick) M(obstruction) M(enemySniper)        \
    M(gangMeeting) M(distance) M(windy) M(farAwayAndWindy) \
    M(precision) M(helicopter) M(gang) M(school) M(hide)      \
    M(order) M(patrol) M(actress) M(duel) M(ambush)                \
    M(silentShot) M(intruder) M(cornered) M(backToNews)      \
    M(oldCriminals) M(armed) M(construction) M(sabotage)    \
    M(superGang) M(moonwalk) M(shootout) M(passenger)          \
    M(security) M(bank) M(jogging) M(superman)                        \
    M(carMoving) M(openHouse) M(eagle) M(lineup)                    \
    M(trampoline) M(bomberman) M(nightVisionMeeting)          \
    M(nightVisionBank) M(nightVisionHouse)                            \
    M(windChangingConstruction) M(windChangingTrain)        \
    M(windChangingCafe) M(windChangingBridge)                      \
    M(windChangingMansion) M(kaldo) M(brevan) M(psicose)    \
    M(tarvin) M(osmark) M(streetRacing) M(et)                          \
    M(lightTutorial) M(lightBridge) M(lightHangar)              \
    M(lightHotel) M(lightCorner) M(lightSuperGang)              \
    M(lightMovingHangar) M(light2lamps) M(lightTV)              \
    M(xmasLights) M(xmasLapland) M(xmasBells)                        \
    M(xmasSleigh) M(xmasChimney) M(easterFake)                      \
    M(easterRobbers) M(easterEggs) M(easterXray)                  \
    M(easterHunters) M(july4Boat) M(july4Band)                      \
    M(july4UncleSam) M(july4Statue) M(july4Fireworks)        \
    M(briefingTeste) M(briefingTeste2) M(briefingTeste3)  \
    M(briefingTeste4) M(briefingTeste5) M(briefingTeste6) \
    M(briefingTeste7) M(briefingTeste8) M(briefingTeste9) \
    M(briefingTeste10) M(briefingTeste2Facil)                      \
    M(briefingTeste3Facil) M(briefingTeste4Facil)
