unit Args; interface implementation end.
