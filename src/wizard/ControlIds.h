#pragma once
// The fixed ids of the wizard's window and controls. The end-to-end driver shares this header to
// find them from outside, as a person would see them.

// Window class of the wizard's top-level window.
inline constexpr wchar_t WizardClassName[] = L"TfmSetup";

// The window's frame.
inline constexpr int IdScrlSetu = 100;
inline constexpr int IdPaMaiTop = 101;
inline constexpr int IdImApLogo = 102;
inline constexpr int IdLbTitle = 103;
inline constexpr int IdPaMaiFrm = 104;
inline constexpr int IdPaMaiCtl = 105;
inline constexpr int IdBtFrCanc = 106;
inline constexpr int IdBtFrNext = 107;
inline constexpr int IdBtFrBack = 108;
inline constexpr int IdLbSuVers = 109;

// Welcome page.
inline constexpr int IdFramWelc = 200;
inline constexpr int IdLbWcTitl = 201;
inline constexpr int IdLbWcSubj = 202;
inline constexpr int IdGbWcLang = 203;
inline constexpr int IdCbWcLang = 204;
inline constexpr int IdGbWcNote = 205;
inline constexpr int IdMmWcNote = 206;
inline constexpr int IdLbWcNext = 207;

// License page.
inline constexpr int IdFramLice = 300;
inline constexpr int IdLbLcTitl = 301;
inline constexpr int IdLbLcSubj = 302;
inline constexpr int IdMmLicens = 303;
inline constexpr int IdCkLcAgre = 304;

// Prepare page. Association row N: check box IdCkPpAsc0 + N, label IdLbPpAsc0 + N.
inline constexpr int IdFramPrep = 400;
inline constexpr int IdLbPpTitl = 401;
inline constexpr int IdLbPpType = 402;
inline constexpr int IdGbPpFold = 403;
inline constexpr int IdLbPpFold = 404;
inline constexpr int IdBtPpFold = 405;
inline constexpr int IdGbPpSCut = 406;
inline constexpr int IdCkPpScSm = 407;
inline constexpr int IdCkPpScDk = 408;
inline constexpr int IdGbPpAsso = 409;
inline constexpr int IdPaPpAsEt = 410;
inline constexpr int IdPaPpAsPg = 411;
inline constexpr int IdLbPpNext = 412;
inline constexpr int IdCkPpAsc0 = 420;
inline constexpr int IdLbPpAsc0 = 430;

// Review page.
inline constexpr int IdFramRevi = 500;
inline constexpr int IdLbRvTitl = 501;
inline constexpr int IdGbReview = 502;
inline constexpr int IdMmReview = 503;
inline constexpr int IdCkRvOvwt = 504;
inline constexpr int IdLbRvNext = 505;

// Finish page.
inline constexpr int IdFramFini = 600;
inline constexpr int IdLbFiTitl = 601;
inline constexpr int IdPaFinish = 602;
inline constexpr int IdMmFiProg = 603;
inline constexpr int IdPaFiExec = 604;
inline constexpr int IdCkFiExec = 605;
inline constexpr int IdLbFiExec = 606;
inline constexpr int IdLbFiUser = 607;
inline constexpr int IdLbFiNext = 608;
