# Builds the monthly report.
DEADLINE_DAY = 25


def overdue(invoice, today):
    """An invoice is overdue once today passes its deadline."""
    return today > invoice.deadline
