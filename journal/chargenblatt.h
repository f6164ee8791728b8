#pragma once

#include "calc/chargenauswertung.h"

#include <QString>

class QPagedPaintDevice;

// The batch sheet: what a producer files and signs for one batch. Title with number and date,
// the oil, each titration with its inputs and result and the means, the process hint, both
// stages' quantities with units, the fuel's tests and yield, the material cost with the limits
// passed, the notes, and lines for date and signature. Numbers in the
// German form. What is computed comes from the batch's evaluation (charge_auswerten); the sheet
// only shows it.

// The sheet as HTML for a text document.
QString chargenblatt_html(const Charge& charge, const Chargenauswertung& auswertung);

// Lays the sheet out on A4 pages of the device (a printer or a PDF writer).
void chargenblatt_ausgeben(const Charge& charge, const Chargenauswertung& auswertung,
                           QPagedPaintDevice& geraet);

// Shared with the window, so sheet and screen show the same texts.
QString zahl_text(double wert);                // "2,82"
QString kg_aus_gramm(double gramm);            // "218,861 kg"
QString datum_deutsch(const std::string& iso); // "14.03.2026" from "2026-03-14"
QString geld_text(double betrag);              // "1171,77 €": always two places
QString ppm_text(double ppm);                  // "649 ppm"
